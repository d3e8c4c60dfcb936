// Fuzz target over a request's text: any text (WhatsApp, a mail, the website form's lines) and any
// day it arrived on, with and without settings. Each field is found or marked missing, never both;
// what is found is a real day, hour and party; and the same text reads the same twice.
#include "inbox/RequestText.h"

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes choose the day it arrived (within some years of 2026) and whether settings are given.
    const int pick = size >= 2 ? data[0] | (data[1] << 8) : 0;
    const QDate arrived = QDate(2026, 1, 1).addDays(pick % 4000 - 2000);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + std::min<size_t>(size, 2),
                                           qsizetype(size - std::min<size_t>(size, 2)));
    const Settings::All settings = Settings::defaults();
    const RequestText::Context context{arrived, arrived.addDays(pick % 7), QStringLiteral("Mario"), {},
                                       (pick & 0x8000) ? &settings : nullptr};
    const RequestText::Request r = RequestText::read(text, context);

    using RequestText::Field;
    check(r.found(Field::Day) == bool(r.day));
    check(r.found(Field::Time) == bool(r.time));
    check(r.found(Field::Persons) == bool(r.persons));
    check(r.found(Field::Name) == bool(r.name));
    check(r.found(Field::Telephone) == bool(r.telephone));
    check(r.found(Field::Email) == bool(r.email));
    check(r.found(Field::Notes) == bool(r.notes));
    check(!r.day || r.day->isValid());
    check(!r.time || r.time->isValid());
    check(!r.persons || (*r.persons >= 1 && *r.persons <= 999));
    check(!r.children || (r.persons && *r.children <= *r.persons));
    for (const RequestText::Warning& w : r.warnings)
        check(!w.text.isEmpty());

    const RequestText::Request again = RequestText::read(text, context);
    check(again.day == r.day && again.time == r.time && again.persons == r.persons && again.name == r.name &&
          again.telephone == r.telephone && again.email == r.email && again.notes == r.notes &&
          again.warnings == r.warnings);
    return 0;
}
