/*
 * Words the question about a value changed elsewhere and, for outcomes, runs the whole save around
 * it. setOutcome() tries a conditional write; when that hands back a differing stored outcome,
 * askOutcome() lists the differences through addLine() and shown(), and the answer decides whether
 * to try again or stop. The caller's loaded outcome is the basis of each comparison, so it must be
 * kept from one call to the next.
 */
#include "editor/RowQuestion.h"

namespace RowQuestion {

QString shown(const QString& value) {
    constexpr int kLongest = 60;
    QString text = value.simplified();
    if (text.isEmpty())
        return QStringLiteral("(vuoto)");
    // A text of 75 characters keeps its first 59 and gains the ellipsis, 60 in all; a space left
    // at the cut is dropped.
    if (text.size() > kLongest)
        text = text.left(kLongest - 1).trimmed() + QChar(0x2026);
    return text;
}

void addLine(QStringList& lines, const QString& caption, const QString& theirs, const QString& yours) {
    // The full values are compared, not their shortened forms. The three texts are filled in by
    // one arg() call, so a "%1" typed inside a value stays as it is.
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
    // A reason belongs only to Annullata: for another outcome a stored reason is listed as giving
    // way to "(vuoto)".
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

Settled setOutcome(QWidget* parent, Sql::Database& db, int position, const TScheda& card, CardOutcome& loaded,
                   Outcome outcome, const QString& reason, const QDateTime& when, const QString& who) {
    // An empty result means the write went through and ends the loop; otherwise it holds the
    // outcome found in the store.
    while (const auto theirs = Outcomes::setIfUnchanged(db, position, card, loaded, outcome, reason, when)) {
        switch (askOutcome(parent, *theirs, outcome, reason, who)) {
        case SaveGuard::StaleChoice::Overwrite:
            // The next try compares with what the user has just seen, so a further change in the
            // meantime asks again instead of being overwritten unseen.
            loaded = *theirs;
            continue;
        case SaveGuard::StaleChoice::Reload:
            loaded = *theirs;
            return Settled::Theirs;
        case SaveGuard::StaleChoice::Cancel:
            return Settled::Cancelled; // asked again at the next try
        }
    }
    // Read back from the store, so that the next comparison starts from what it holds.
    loaded = Outcomes::get(db, position, card);
    return Settled::Written;
}

} // namespace RowQuestion
