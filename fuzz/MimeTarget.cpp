// Fuzz target over mails as a server may send them: any bytes are read to a sender, a subject, a date
// and a text, with small limits so that deep trees, many parts and long texts are reached quickly.
// The text never passes what the limits allow, and the pieces keep their own bounds.
#include "inbox/Mime.h"

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Mime::Limits limits;
    limits.maxDepth = 6;
    limits.maxParts = 40;
    limits.maxTextChars = 4096;
    limits.maxHeaderBytes = 2048;
    const Mime::Message m = Mime::read(bytes, limits);
    // Parts' texts are joined with a blank line between them.
    check(m.body.size() <= limits.maxTextChars + 2 * limits.maxParts);
    check(m.problems.size() <= 6);
    if (m.body.trimmed().isEmpty())
        check(!m.problems.isEmpty());

    check(Mime::decodeBase64(bytes).size() <= bytes.size() * 3 / 4 + 3);
    check(Mime::decodeQuotedPrintable(bytes).size() <= bytes.size());
    check(Mime::decodeText(bytes, "windows-1252").size() == bytes.size());
    check(Mime::decodeText(bytes, "iso-8859-15").size() == bytes.size());
    Mime::decodeHeader(bytes.first(std::min<qsizetype>(bytes.size(), 4096)));
    const QString text = QString::fromUtf8(bytes);
    check(Mime::htmlToText(text, 1000).size() <= 1000);
    check(Mime::withoutQuotedReply(text).size() <= text.size());
    return 0;
}
