// The time of day the service's windows go by.
#include "platform/ServiceClock.h"

#include "platform/AppEnv.h"

namespace {
QTime& fixed() {
    static QTime time;
    return time;
}
} // namespace

namespace ServiceClock {

QDateTime now() {
    return QDateTime(AppEnv::today(), fixed().isValid() ? fixed() : QTime::currentTime());
}

int minute() {
    const QTime t = now().time();
    return t.hour() * 60 + t.minute();
}

void setTime(QTime time) {
    fixed() = time;
}

} // namespace ServiceClock
