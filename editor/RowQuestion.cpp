// The question when a store row changed on another computer after it was read.
#include "editor/RowQuestion.h"

#include "editor/CardSave.h"
#include "platform/Dialogs.h"

namespace RowQuestion {

// Writes a row about a card only while the card in the archive and the outcome in the store are as
// the window last saw them, and asks the user when either is not. setOutcome() nests the two
// checks: whileFiled() guards the card and runs the store's own comparison inside it, and each
// check has its own question. Overwrite takes the other side's state as the new basis and compares
// again instead of writing at once. shown() and addLine() word the differences for the outcome
// question.
QString shown(const QString& value) {
    constexpr int kLongest = 60;
    QString text = value.simplified();
    if (text.isEmpty())
        return QStringLiteral("(vuoto)");
    // A text of 61 characters keeps its first 59 and the ellipsis makes 60; a space trimmed at the
    // cut makes it shorter still.
    if (text.size() > kLongest)
        text = text.left(kLongest - 1).trimmed() + QChar(0x2026);
    return text;
}

void addLine(QStringList& lines, const QString& caption, const QString& theirs, const QString& yours) {
    // The full values are compared, not their shortened forms, so two long texts that differ only
    // near the end still get a line.
    if (theirs != yours)
        lines << QStringLiteral("%1: %2 \u2192 %3").arg(caption, shown(theirs), shown(yours));
}

SaveGuard::StaleChoice ask(QWidget* parent, const QString& first, const QStringList& lines) {
    return SaveGuard::askStale(parent, first, lines,
                               QString::fromUtf8("Sovrascrivi salva la vostra versione al posto della loro, Ricarica "
                                                 "la loro mostra quella salvata sull'altro computer, Annulla non "
                                                 "salva nulla."));
}

namespace {
QString outcomeText(Outcome outcome) {
    return outcome == Outcome::None ? QString::fromUtf8("\u2014") : outcomeLabel(outcome);
}
} // namespace

SaveGuard::StaleChoice askOutcome(QWidget* parent, const CardOutcome& theirs, Outcome yours, const QString& yourReason,
                                  const QString& who) {
    QStringList lines;
    addLine(lines, QStringLiteral("Esito"), outcomeText(theirs.outcome), outcomeText(yours));
    // A reason counts only with Annullata. For another outcome yourReason is ignored, and a reason
    // on their side is listed as going to "(vuoto)".
    const QString reason = yours == Outcome::Annullata ? yourReason : QString();
    addLine(lines, QStringLiteral("Motivo"), theirs.reason, reason);
    const QString first = who.isEmpty() ? QString::fromUtf8("L'esito di questa prenotazione è stato cambiato su un "
                                                            "altro computer dopo che l'avete aperta.")
                                        : QString::fromUtf8("L'esito della prenotazione %1 è stato cambiato su un "
                                                            "altro computer dopo che l'avete visto.")
                                              .arg(who);
    return ask(parent, first, lines);
}

QString bookingOf(const TScheda& card) {
    return QStringLiteral("di %1 del %2 alle %3")
        .arg(card.get(Campo::Contatto).trimmed(), card.get(Campo::Data).trimmed(), card.get(Campo::Ora).trimmed());
}

SaveGuard::StaleChoice askCardChanged(QWidget* parent, const CardLinks::Elsewhere& there, const TScheda& shown,
                                      const QString& what, const QString& who) {
    const QString booking = who.isEmpty() ? QStringLiteral("La scheda") : QStringLiteral("La prenotazione %1").arg(who);
    // With no record left at that position there is nothing to overwrite or reload, so the user is
    // only told. Returning Cancel here is also what lets whileFiled() dereference there->now after
    // the other two answers.
    if (!there.now) {
        Dialogs::warning(parent, QString::fromUtf8("%1 non è più in archivio: dopo che l'avete %2, su un altro computer "
                                                   "l'archivio è stato sostituito con uno più corto.\n\n"
                                                   "Per non attribuirlo a un'altra scheda, %3 non è stato registrato.")
                                     .arg(booking, who.isEmpty() ? QStringLiteral("aperta") : QStringLiteral("vista"),
                                          what));
        return SaveGuard::StaleChoice::Cancel;
    }
    return SaveGuard::askStale(
        parent,
        QString::fromUtf8("%1 è stata modificata su un altro computer dopo che l'avete %2.")
            .arg(booking, who.isEmpty() ? QStringLiteral("aperta") : QStringLiteral("vista")),
        SaveGuard::differences(*there.now, shown, CardSave::editorCaptions()),
        QString::fromUtf8("Sovrascrivi registra %1 sulla scheda com'è ora in archivio, Ricarica la loro mostra la "
                          "scheda com'è ora in archivio, Annulla non registra nulla.")
            .arg(what));
}

Settled whileFiled(QWidget* parent, const QString& folder, int position, TScheda& card, const QString& what,
                   const QString& who, const std::function<void()>& write) {
    // An empty result means the card matched and write() ran, which ends the loop; otherwise the
    // result holds what the archive has there now.
    while (const auto there = CardLinks::whileFiled(folder, position, card, write)) {
        switch (askCardChanged(parent, *there, card, what, who)) {
        case SaveGuard::StaleChoice::Overwrite:
            card = *there->now; // should it change again meanwhile, the user is asked again
            continue;
        case SaveGuard::StaleChoice::Reload:
            card = *there->now;
            return Settled::Theirs;
        case SaveGuard::StaleChoice::Cancel:
            return Settled::Cancelled;
        }
    }
    return Settled::Written;
}

Settled setOutcome(QWidget* parent, const QString& folder, Sql::Database& db, int position, TScheda& card,
                   CardOutcome& loaded, Outcome outcome, const QString& reason, const QDateTime& when,
                   const QString& who) {
    for (;;) {
        // Declared inside the loop so that each pass starts empty. After a pass that ends as
        // Written, a value here means the card matched but the stored outcome did not.
        std::optional<CardOutcome> theirs;
        // Written from this call says only that the lambda ran. It captures card by reference, so
        // after an overwrite of the card it works with the record just adopted.
        const Settled filed = whileFiled(parent, folder, position, card, QStringLiteral("l'esito"), who, [&] {
            theirs = Outcomes::setIfUnchanged(db, position, card, loaded, outcome, reason, when);
        });
        // card is now the archive's record, so the outcome loaded for the earlier one is replaced
        // by the one stored for this record before returning.
        if (filed == Settled::Theirs)
            loaded = Outcomes::get(db, position, card);
        if (filed != Settled::Written)
            return filed;
        if (!theirs)
            break;
        switch (askOutcome(parent, *theirs, outcome, reason, who)) {
        case SaveGuard::StaleChoice::Overwrite:
            // Their outcome becomes the expected one. If loaded was A and the store has B, the
            // next pass expects B, and asks again should it be C by then.
            loaded = *theirs;
            continue;
        case SaveGuard::StaleChoice::Reload:
            loaded = *theirs;
            return Settled::Theirs;
        case SaveGuard::StaleChoice::Cancel:
            return Settled::Cancelled; // asked again at the next try
        }
    }
    // Read back after the write, so that the next call compares with what the store holds and does
    // not take this change for somebody else's.
    loaded = Outcomes::get(db, position, card);
    return Settled::Written;
}

} // namespace RowQuestion
