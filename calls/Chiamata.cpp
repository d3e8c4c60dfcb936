// The pop-up that shows who is calling.
#include "calls/Chiamata.h"
#include "ui_Chiamata.h"

#include "app/Avvio.h"
#include "app/Windows.h"
#include "archive/Archivio.h"
#include "editor/Archivio_Scadenze.h"
#include "help/HelpTopics.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace {
// The editor in front, in place of the startup screen when that is shown.
void bringUp(QWidget* editor) {
    // An editor already on screen is only raised. A hidden one is shown before the startup screen
    // goes, so one of the two stays visible throughout.
    if (!editor->isVisible()) {
        editor->show();
        if (frmAvvio)
            frmAvvio->hide();
    }
    editor->raise();
    editor->activateWindow();
}

// A booking of 5 March 2025 at 20:30 reads "05/03/2025 alle 20:30".
QString bookingText(const Caller::Booking& b) {
    return QStringLiteral("%1 alle %2").arg(b.date.toString(QStringLiteral("dd/MM/yyyy")), b.time);
}

// VIP, allergies in red, not to be accepted, no-shows: what the owner should know before answering.
QString profileText(const Caller& c) {
    // The parts are HTML for the label, so what people typed (allergies, the refusal note) is
    // escaped: a "<" in a note would otherwise be read as a tag. A VIP with two no-shows gives
    // "<b>Cliente VIP</b> · Non presentato 2 volte"; nothing to tell gives an empty string.
    QStringList parts;
    if (c.profile.vip)
        parts << QStringLiteral("<b>Cliente VIP</b>");
    if (!c.profile.allergies.trimmed().isEmpty())
        parts << QStringLiteral("<span style=\"color:#C00000\"><b>Allergie: %1</b></span>")
                     .arg(c.profile.allergies.trimmed().toHtmlEscaped());
    if (c.profile.refuse)
        parts << QStringLiteral("<span style=\"color:#C00000\">Da non accettare%1</span>")
                     .arg(c.profile.refuseNote.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral(": ") + c.profile.refuseNote.trimmed().toHtmlEscaped());
    if (c.noShows > 0)
        parts << (c.noShows == 1 ? QStringLiteral("Non presentato 1 volta")
                                 : QStringLiteral("Non presentato %1 volte").arg(c.noShows));
    // Said openly, so that a line without allergies is not taken to mean there are none.
    if (!c.storeRead)
        parts << QStringLiteral("Profilo non leggibile ora");
    return parts.join(QStringLiteral(" · "));
}
} // namespace

// A window of its own, without a parent: CallWatch makes it at the first call and deletes it.
// Nothing here sets WA_DeleteOnClose, so close() only hides it and the next call shows the same
// window again.
TfrmChiamata::TfrmChiamata()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TfrmChiamata>()),
      m_close(new QTimer(this)) {
    ui->setupUi(this);
    // Shown over whatever the owner is doing, without taking the keyboard from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(size());
    Look::fillLightGrey(this);
    const QFont tahoma = Look::font(QStringLiteral("Tahoma"), 11);
    for (QLabel* l : {ui->lblStato, ui->lblProfilo, ui->lblProssima, ui->lblUltima, ui->panInfo})
        l->setFont(tahoma);
    ui->lblNumero->setFont(Look::font(QStringLiteral("Tahoma"), 15, true));
    ui->lblCliente->setFont(Look::font(QStringLiteral("Tahoma"), 13, true));
    ui->panInfo->setAccessibleName(QStringLiteral("Riga di stato"));
    // One timer closes the window: closeAfter() starts it and showCall() stops it.
    m_close->setSingleShot(true);
    connect(m_close, &QTimer::timeout, this, &QWidget::close);

    const struct {
        ClickablePicture* command;
        void (TfrmChiamata::*handler)();
        QString name, hint;
    } commands[] = {
        {ui->cmdNuova, &TfrmChiamata::cmdNuovaClick, QStringLiteral("Nuova prenotazione"),
         QStringLiteral("Apre l'archivio con una scheda nuova per chi chiama.")},
        {ui->cmdApri, &TfrmChiamata::cmdApriClick, QStringLiteral("Apri scheda"),
         QStringLiteral("Mostra nell'archivio la prossima prenotazione.")},
        {ui->cmdRichiama, &TfrmChiamata::cmdRichiamaClick, QStringLiteral("Richiama"),
         QStringLiteral("Segna la chiamata da richiamare, nella finestra Chiamate.")},
        {ui->cmdEsci, &TfrmChiamata::cmdEsciClick, QStringLiteral("Chiudi"),
         QStringLiteral("Chiude questa finestra; la chiamata resta in Chiamate.")},
    };
    for (const auto& c : commands) {
        c.command->setAccessibleName(c.name);
        c.command->setAccessibleDescription(c.hint);
        connect(c.command, &ClickablePicture::clicked, this, c.handler);
        // The hint is captured by value, because the table it comes from ends with the
        // constructor.
        connect(c.command, &ClickablePicture::hovered, this, [this, hint = c.hint] { ui->panInfo->setText(hint); });
    }
    clearStatusOver({this, ui->panContainer, ui->shpSfondo}, [this] { ui->panInfo->clear(); });
    Keyboard::bind(ui->cmdEsci, QKeySequence(Qt::Key_Escape));
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowHelp(this, HelpTopic::Telefono); });
    Keyboard::tabOrder({ui->cmdNuova, ui->cmdApri, ui->cmdRichiama, ui->cmdEsci});
}

TfrmChiamata::~TfrmChiamata() = default;

void TfrmChiamata::placeTopRight() {
    // The available area leaves out the taskbar. With an area 1920 wide starting at 0, right() is
    // 1919, so a window 400 wide goes to x = 1919 - 400 - 12 = 1507.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - frameGeometry().width() - 12, area.top() + 12);
}

void TfrmChiamata::showCall(int key, const QString& number, const QString& state) {
    // The close still pending from an earlier call must not shut the window on this one.
    m_close->stop();
    // Another ring of the call on show changes only its state and keeps the caller found. A new
    // key, a new number or a closed window starts afresh. CallWatch::show() makes the same test
    // before calling here, to decide whether to look up again; the two must agree, or the window
    // would stay at "Ricerca del cliente…" with no look-up to end it.
    const bool another = key != m_key || number != m_number || !isVisible();
    m_key = key;
    if (another) {
        m_number = number;
        // Until showCaller() brings the new caller, the commands must not work with the previous
        // one's name or booking.
        m_caller = Caller{};
        m_found = false;
        const QString shown = number.isEmpty() ? QStringLiteral("Numero nascosto") : number;
        ui->lblNumero->setText(shown);
        ui->lblNumero->setAccessibleName(QStringLiteral("Chiama il numero %1").arg(shown));
        ui->lblCliente->setText(QStringLiteral("Ricerca del cliente…"));
        for (QLabel* l : {ui->lblProfilo, ui->lblProssima, ui->lblUltima})
            l->clear();
        ui->cmdApri->hide();
        // cmdRichiamaClick() turned it off for the call before.
        ui->cmdRichiama->setEnabled(true);
    }
    showState(state);
    if (!isVisible()) {
        // Noted before show(), while the owner's window is still the active one. When another
        // program is in front activeWindow() is null, and changeEvent() then has nothing to give
        // back.
        m_returnTo = QApplication::activeWindow();
        m_returnFocus = QApplication::focusWidget();
        // Only an activation within the first second is put down to the window's own appearance; a
        // later one is the owner's choice and is left alone.
        QTimer::singleShot(1000, this, [this] { m_returnTo.clear(); });
        placeTopRight();
        show();
    }
}

void TfrmChiamata::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // If the window is made active by being shown, despite WA_ShowWithoutActivating, the keyboard
    // goes back to the window and field noted in showCall().
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_returnTo)
        return;
    QWidget* const window = m_returnTo;
    QWidget* const focus = m_returnFocus;
    // Cleared before the activation below, which brings further activation changes: the keyboard
    // is given back once per showing.
    m_returnTo.clear();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    if (focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TfrmChiamata::mousePressEvent(QMouseEvent* event) {
    m_returnTo.clear(); // the owner came to this window: it keeps the keyboard
    QWidget::mousePressEvent(event);
}

void TfrmChiamata::showState(const QString& state) {
    ui->lblStato->setText(state);
    ui->lblStato->setAccessibleName(state);
}

// Called by CallWatch with the look-up's result, or at once with an empty Caller when there is no
// number to search. The order of the cases matters: a failed look-up also brings an empty Caller,
// and without the first test it would read "Numero non in archivio".
void TfrmChiamata::showCaller(const Caller& caller, bool failed) {
    m_caller = caller;
    m_found = true;
    ui->lblCliente->setText(failed               ? QStringLiteral("Archivio non leggibile ora")
                            : caller.known()     ? caller.name.trimmed()
                            : m_number.isEmpty() ? QStringLiteral("Chi chiama non si sa")
                                                 : QStringLiteral("Numero non in archivio"));
    ui->lblCliente->setAccessibleName(ui->lblCliente->text());
    ui->lblProfilo->setText(caller.known() ? profileText(caller) : QString());
    // Four cases: the next booking; a known customer without one; nothing, when the search failed
    // or the number is withheld; and a number that was searched and has no card.
    ui->lblProssima->setText(caller.next ? QStringLiteral("Prossima prenotazione: %1").arg(bookingText(*caller.next))
                             : caller.known()               ? QStringLiteral("Nessuna prenotazione in vista")
                             : failed || m_number.isEmpty() ? QString()
                                                            : QStringLiteral("Nessuna scheda con questo numero."));
    ui->lblUltima->setText(caller.last ? QStringLiteral("Ultima visita: %1").arg(bookingText(*caller.last))
                                       : QString());
    for (QLabel* l : {ui->lblProfilo, ui->lblProssima, ui->lblUltima})
        l->setAccessibleName(l->text());
    // Offered only with a next booking, the same condition cmdApriClick() tests before using it.
    ui->cmdApri->setVisible(caller.next.has_value());
}

// Starting again replaces the time still running. CallWatch gives 20000 ms after a call is over
// unless the delay is changed, and three times that for a number handed in.
void TfrmChiamata::closeAfter(int ms) {
    m_close->start(ms);
}

// Only a visible editor is asked whether its card may be replaced; on a refusal the pop-up stays
// open with the caller still on it.
void TfrmChiamata::cmdNuovaClick() {
    TfrmArchivio_Scadenze* editor = frmArchivio_Scadenze;
    if (!editor || (editor->isVisible() && !editor->mayReplaceCard(editor)))
        return;
    bringUp(editor);
    // A known caller fills name and number, an unknown one or one still being looked up only the
    // number, a withheld one nothing.
    QList<std::pair<Campo, QString>> fields;
    if (m_caller.known())
        fields.append({Campo::Contatto, m_caller.name.trimmed()});
    if (!m_number.isEmpty())
        fields.append({Campo::Tel, m_number});
    editor->NuovaSchedaCon(fields);
    close();
}

void TfrmChiamata::cmdApriClick() {
    TfrmArchivio_Scadenze* editor = frmArchivio_Scadenze;
    if (!editor || !m_caller.next || (editor->isVisible() && !editor->mayReplaceCard(editor)))
        return;
    // Read before any window changes: if the archive cannot be read, the warning appears, the
    // editor keeps its card and the pop-up stays open to try again.
    TScheda card;
    try {
        card = Archivio::readAt(AppEnv::dataFolder(), m_caller.next->position);
    } catch (const ArchiveError& e) {
        Dialogs::warning(editor, e.message());
        return;
    }
    bringUp(editor);
    editor->MostraScheda(card, m_caller.next->position);
    close();
}

// CallWatch::callBack() receives the key: it marks a call waiting to be written or already logged,
// and remembers one still ringing until it is over. The command stays off until showCall() starts
// another call.
void TfrmChiamata::cmdRichiamaClick() {
    emit callBackWanted(m_key);
    ui->cmdRichiama->setEnabled(false);
    ui->panInfo->setText(QStringLiteral("Chiamata segnata da richiamare."));
}

// Closing leaves the log alone: CallWatch writes the call whether or not the window is open.
void TfrmChiamata::cmdEsciClick() {
    close();
}
