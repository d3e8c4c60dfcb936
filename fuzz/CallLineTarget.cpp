// Fuzz target over what a router's call monitor may send: any bytes, cut into pieces as a socket
// may hand them over. Lines are never longer than the bound, nothing waiting grows past it, every
// line read is a known kind with a connection number in range, and the same line reads the same twice.
#include "phone/CallLine.h"

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the size of the pieces (1 to 256 bytes).
    const size_t piece = size ? size_t(data[0]) + 1 : 1;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + (size ? 1 : 0), qsizetype(size ? size - 1 : 0));
    CallLine::Splitter splitter;
    qsizetype seen = 0;
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(piece)) {
        const QByteArrayView part = bytes.sliced(at, std::min<qsizetype>(qsizetype(piece), bytes.size() - at));
        for (const QByteArray& line : splitter.feed(part)) {
            check(line.size() <= CallLine::Splitter::kMaxLine && !line.contains('\n'));
            seen += line.size();
            const std::optional<CallLine::Event> e = CallLine::parse(line);
            if (!e)
                continue;
            check(e->connection >= 0 && e->connection <= 999999);
            check(e->seconds >= 0 && e->extension >= -1);
            check(!e->when.isValid() || (e->when.date().year() >= 2000 && e->when.date().year() <= 2099));
            check(CallLine::parse(line) == e);
        }
        check(splitter.pending() <= CallLine::Splitter::kMaxLine);
    }
    check(seen <= bytes.size());
    return 0;
}
