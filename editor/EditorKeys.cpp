// The editor from the keyboard: Tab order and shortcuts.
#include "editor/EditorKeys.h"
#include "ui_Archivio_Scadenze.h"

#include "platform/Keyboard.h"

namespace EditorKeys {

// Gives the editor window its keyboard use in two steps that do not depend on each other: a table
// pairs command pictures with key sequences for Keyboard::bind, and one list of widgets fixes the
// Tab order. Both copy pointers out of ui, so the form's widgets must exist before the call.
void setUp(Ui::TfrmArchivio_Scadenze* ui) {
    const std::pair<ClickablePicture*, QKeySequence> shortcuts[] = {
        {ui->cmdNuovo, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {ui->cmdDuplica, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {ui->cmdSalva, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ui->cmdTrova, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {ui->cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {ui->cmdAnteprima, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {ui->cmdGuida, QKeySequence(Qt::Key_F1)},
        {ui->cmdEsci, QKeySequence(Qt::Key_Escape)},
        {ui->cmdPrimo, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {ui->cmdIndietro, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {ui->cmdAvanti, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {ui->cmdUltimo, QKeySequence(Qt::CTRL | Qt::Key_End)},
    };
    for (const auto& [command, keys] : shortcuts)
        Keyboard::bind(command, keys);

    // Enter does not follow this list: FieldRules::moveOn has its own ring, which holds the entry
    // fields only and goes from txtNote back to txtData. A field added or moved here needs the
    // same change there for Tab and Enter to agree.
    Keyboard::tabOrder({ui->txtData,      ui->impData,    ui->txtOreApp,   ui->txtMinutiApp,   ui->txtAvviso,
                        ui->txtTipologia, ui->txtCausale, ui->txtDettagli, ui->txtContatto,    ui->txtTel,
                        ui->txtCel,       ui->txtEmail,   ui->btnEmail,    ui->btnWhatsApp,    ui->chkOttemperata,
                        ui->cboEsito,     ui->cmdStorico, ui->cmdProfilo,  ui->txtLuogo,       ui->txtImporto,
                        ui->txtNote,      ui->cmdNuovo,   ui->cmdDuplica,  ui->cmdSalva,       ui->cmdTrova,
                        ui->cmdAnteprima, ui->cmdStampa,  ui->cmdAssolti,  ui->cmdDaAssolvere, ui->cmdScaduti,
                        ui->cmdEsporta,   ui->cmdGuida,   ui->cmdEsci,     ui->cmdPrimo,       ui->cmdIndietro,
                        ui->cmdAvanti,    ui->cmdUltimo});
}

} // namespace EditorKeys
