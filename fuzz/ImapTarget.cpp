// Fuzz target over what an IMAP server may send: any bytes, fed in pieces whose sizes the input's
// first byte sets, are read into responses with small limits, so that literals over the limit, long
// lines and deep lists are reached quickly. The reader never holds more than its limits allow and
// gives nothing once it has failed.
#include "inbox/ImapResponse.h"

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void walk(const Imap::Value& v, int depth, const Imap::Limits& limits) {
    check(depth <= limits.maxDepth);
    check(v.bytes.size() <= std::max<qint64>(limits.maxLineBytes, limits.maxLiteralBytes));
    if (v.dropped)
        check(v.bytes.isEmpty() && v.literalSize > 0);
    for (const Imap::Value& item : v.items)
        walk(item, depth + 1, limits);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    Imap::Limits limits;
    limits.maxLineBytes = 2048;
    limits.maxLiteralBytes = 512;
    limits.maxDepth = 5;
    Imap::Reader reader(limits);
    for (qsizetype i = 0; i < bytes.size(); i += piece) {
        reader.feed(bytes.sliced(i, std::min(piece, bytes.size() - i)));
        while (std::optional<Imap::Response> r = reader.next()) {
            check(!reader.failed());
            for (const Imap::Value& v : r->values)
                walk(v, 0, limits);
            if (r->kind == Imap::Response::Kind::Tagged)
                check(!r->tag.isEmpty() && r->isStatus());
        }
        check(reader.keptLiteralBytes() <= limits.maxLiteralBytes);
        check(reader.pending() <= limits.maxLineBytes + limits.maxLiteralBytes + piece);
        if (reader.failed())
            check(!reader.error().isEmpty() && reader.pending() == 0);
    }
    const std::optional<QByteArray> q = Imap::quoted(bytes);
    if (q)
        check(q->size() >= bytes.size() + 2);
    return 0;
}
