// Impostazioni → Richieste: the booking form for the restaurant's website, written to a file.
#include "requests/SiteForm.h"

#include "export/SaveAs.h"
#include "export/SheetFiles.h"
#include "help/OpenURL.h"
#include "inbox/BookingForm.h"
#include "platform/AppEnv.h"
#include "platform/Dialogs.h"
#include "store/SettingsCache.h"
#include "store/Store.h"

#include <QDir>
#include <QFileInfo>

namespace SiteForm {

namespace {
// Writes the page through a replacement of the file that takes effect at commit(). An exception on
// the way leaves before that call, so a page written in part does not take the place of the old
// file.
void writeFile(const QString& path, const QByteArray& page) {
    FileReplacement file(path);
    file.write([&](QIODevice& out) {
        // write() returns the number of bytes taken, or -1 on error; a count short of the whole
        // page is a failure too.
        if (out.write(page) != page.size())
            throw SpreadsheetError(out.errorString());
    });
    file.commit();
}
} // namespace

// Returns the line to show when the form was written, and an empty string when it was not. In that
// case the user has already been told why, or has declined the replacement.
QString write(QWidget* owner) {
    const QString name = QString::fromLatin1(BookingForm::FileName);
    const auto settings = SettingsCache::current(AppEnv::dataFolder(), 1000);
    if (!settings) {
        Dialogs::error(owner, QStringLiteral("Attenzione: le impostazioni del file %1 non si possono leggere ora; il "
                                             "modulo non è stato scritto. Riprovate fra qualche istante.")
                                  .arg(QString::fromLatin1(Store::FileName)));
        return {};
    }
    // Settings unfit for a form are told before the question about replacing the file, which would
    // be useless then.
    if (const std::optional<QString> problem = BookingForm::problem(*settings)) {
        Dialogs::warning(owner, QStringLiteral("Attenzione: ") + *problem);
        return {};
    }
    const QString path = QDir(AppEnv::dataFolder()).filePath(name);
    // The question comes only when the file exists; any answer but Yes leaves it untouched.
    if (QFileInfo::exists(path) && Dialogs::show(owner, Dialogs::Kind::Confirmation, SaveAsTexts::askReplace(name),
                                                 Dialogs::Yes | Dialogs::No, Dialogs::No) != Dialogs::Yes)
        return {};
    // A target that cannot be replaced has its own handler, placed first for its own message;
    // other standard exceptions give their reason in the second.
    try {
        writeFile(path, BookingForm::page(*settings, AppEnv::today()));
    } catch (const TargetNotWritable&) {
        Dialogs::error(owner, QStringLiteral("Attenzione: il file \"%1\" è di sola lettura (o non è un file) e non è "
                                             "stato sostituito: il modulo non è stato scritto.")
                                  .arg(QDir::toNativeSeparators(path)));
        return {};
    } catch (const std::exception& e) {
        Dialogs::error(owner, QStringLiteral("Attenzione: il modulo non si è potuto scrivere nel file \"%1\"; un file "
                                             "che c'era già è rimasto com'era.\n\nMotivo: %2")
                                  .arg(QDir::toNativeSeparators(path), QString::fromStdString(e.what())));
        return {};
    }
    if (Dialogs::show(owner, Dialogs::Kind::Confirmation,
                      QStringLiteral("Il modulo di prenotazione è nel file \"%1\": mettetelo sul sito del ristorante "
                                     "(o datelo a chi cura il sito). Le richieste che manda arrivano all'indirizzo "
                                     "%2.\r\n\r\nSi vuole aprire il modulo adesso?")
                          .arg(QDir::toNativeSeparators(path), settings->restaurant.email.trimmed()),
                      Dialogs::Yes | Dialogs::No) == Dialogs::Yes)
        TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
    // Returned whether or not the user chose to open the form, since the file is written by now.
    return QStringLiteral("Modulo di prenotazione scritto nel file %1.").arg(name);
}

} // namespace SiteForm
