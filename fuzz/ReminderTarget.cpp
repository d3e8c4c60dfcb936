// Fuzz target over the reminder's text: the restaurant writes it once (or it comes with settings
// brought from another computer), and every booking's details fill it in. Any text, with any
// restaurant name, telephone and card fields: problem() answers with a sentence or nothing, fill()
// sends no brace or bracket that the details did not bring and no detail more often than the text
// asks for it, and a text found usable gives a message for an ordinary booking.
#include "archive/TScheda.h"
#include "messages/Reminder.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool hasMarks(const QString& text) {
    for (QChar c : text)
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            return true;
    return false;
}

// Cuts the input at zero bytes: the first pieces are the details, the last the text.
QList<QByteArray> pieces(const uint8_t* data, size_t size, int count) {
    QList<QByteArray> out;
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype from = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype zero = all.indexOf('\0', from);
        if (zero < 0) {
            out.append(QByteArray());
            continue;
        }
        out.append(all.mid(from, zero - from));
        from = zero + 1;
    }
    out.append(all.mid(from));
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // name, date, time, persons, restaurant, telephone, text
    const QList<QByteArray> parts = pieces(data, size, 7);
    const QString text = QString::fromUtf8(parts[6]);
    Reminder::Values values{QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]),
                            QString::fromUtf8(parts[3]), QString::fromUtf8(parts[4]), QString::fromUtf8(parts[5])};

    const QString problem = Reminder::problem(text, values.restaurant, values.telephone);

    const QString message = Reminder::fill(text, values);
    bool marksGiven = false;
    for (const QString* v :
         {&values.name, &values.date, &values.time, &values.persons, &values.restaurant, &values.telephone})
        marksGiven = marksGiven || hasMarks(*v);
    if (!marksGiven)
        check(!hasMarks(message));
    check(message == message.trimmed());

    // The customer's name appears no more often than the text asks for it, also when the restaurant
    // has no name or telephone yet (what only led to them goes, never a value already put in).
    const QString marker = QStringLiteral("\u00A7\u00A7");
    bool markerGiven = text.contains(marker);
    for (const QString* v : {&values.date, &values.time, &values.persons, &values.restaurant, &values.telephone})
        markerGiven = markerGiven || v->contains(marker);
    if (!markerGiven) {
        Reminder::Values marked = values;
        marked.name = marker;
        check(Reminder::fill(text, marked).count(marker) <= text.count(QLatin1Char('{')));
        marked.restaurant.clear();
        marked.telephone.clear();
        check(Reminder::fill(text, marked).count(marker) <= text.count(QLatin1Char('{')));
    }

    // The card's own fields as they come from an archive, whatever they hold.
    TScheda card;
    const Campo fields[] = {Campo::Contatto, Campo::Data, Campo::OreApp, Campo::MinutiApp, Campo::Cel};
    for (int i = 0; i < 5; ++i)
        card.set(fields[i], QString::fromUtf8(parts[i]));
    const Reminder::Values fromCard = Reminder::valuesOf(card, values.restaurant, values.telephone);
    Reminder::fill(text, fromCard);

    // A text found usable sends a message for an ordinary booking with these details of the restaurant.
    if (problem.isEmpty()) {
        const Reminder::Values ordinary{QStringLiteral("Rossi Mario"),
                                        QStringLiteral("18/12/2026"),
                                        QStringLiteral("20:30"),
                                        QStringLiteral("4"),
                                        values.restaurant,
                                        values.telephone};
        check(!Reminder::fill(text, ordinary).isEmpty());
    }
    return 0;
}
