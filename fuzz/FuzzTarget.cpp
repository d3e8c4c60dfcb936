// One fuzz target over everything that reads outside data: the record decoder, the selection
// rules, the chronological code and the summary line, storing text into every field, the price
// rule, the spreadsheet cell and the mail address. A broken invariant traps, so the fuzzer reports it as a crash.
#include "archive/Price.h"
#include "archive/Rules.h"
#include "archive/SpreadsheetWriter.h"
#include "archive/TScheda.h"
#include "archive/Text.h"
#include "archive/Windows1252.h"
#include "messages/Mailto.h"

#include <QBuffer>
#include <QDate>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A record exactly as a damaged or foreign archive might hold it.
    char bytes[TScheda::Size] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    const TScheda card = TScheda::fromBytes(bytes);
    const QDate today(2021, 12, 15);
    for (int f = 0; f < CampoCount; ++f)
        check(card.get(Campo(f)).size() <= kFieldLayout[f].capacity);
    const QString line = SummaryLine(card);
    check(line.startsWith(QLatin1String("Cod. ")) && line.contains(QLatin1String("  Persone: ")));
    check(line.startsWith(QLatin1String("Cod. ") + Trimmed(Codice(card))));
    Rules::imminent(card, today);
    Rules::expired(card, today);
    check(!(Rules::pending(card) && Rules::fulfilled(card)));
    Rules::day(card, today);
    Rules::month(card, today);

    // Text typed by the user (the rest of the input, as Windows-1252), stored into every field.
    const QString text = Cp1252::decode(reinterpret_cast<const char*>(data), qsizetype(size));
    TScheda stored;
    for (int f = 0; f < CampoCount; ++f) {
        stored.set(Campo(f), text);
        const QString back = stored.get(Campo(f));
        check(back == Trimmed(text).left(kFieldLayout[f].capacity)); // every byte value round-trips
    }
    check(Cp1252::decode(Cp1252::encode(text)) == text);

    const QString price = PriceAfterLeaving(text);
    const qsizetype comma = price.indexOf(QLatin1Char(','));
    check(comma > 0 && comma == price.size() - 3);
    // A sheet row made of that text: the file stays one line, and no cell can open a tag of its own.
    QBuffer sheet;
    sheet.open(QIODevice::WriteOnly);
    SpreadsheetWriter writer(sheet);
    writer.begin(QStringLiteral("Foglio"), {{QStringLiteral("Nota"), 100}});
    writer.beginRow();
    writer.cell(text);
    writer.endRow();
    writer.finish();
    const QByteArray cellBytes = Cp1252::encode(SpreadsheetWriter::escaped(Trimmed(text)));
    check(!cellBytes.contains('<') && !cellBytes.contains('>'));
    check(sheet.data().contains(cellBytes));

    const QString mail = MailtoAddress(text, text, text);
    check(mail.startsWith(QLatin1String("mailto:")) && !mail.contains(QLatin1Char(' ')));
    return 0;
}
