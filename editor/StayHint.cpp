// Beside the arrival time, when the table is free again.
#include "editor/StayHint.h"

#include "platform/AppEnv.h"
#include "platform/Look.h"
#include "store/SettingsStore.h"
#include "store/Store.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

// A whole number below `below`, or -1.
int whole(const QString& text, int below) {
    const QString t = text.trimmed();
    // Four characters at most, so toInt() below cannot overflow.
    if (t.isEmpty() || t.size() > 4)
        return -1;
    // isDigit() also accepts the digits of other scripts; the comparison with '9' leaves 0 to 9. A
    // sign or a blank inside the text gives -1 too.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
    const int n = t.toInt();
    return n < below ? n : -1;
}

} // namespace

StayHint::StayHint(QWidget* window, QLineEdit* date, QComboBox* hours, QComboBox* minutes, QLineEdit* persons)
    : QObject(window), m_date(date), m_hours(hours), m_minutes(minutes), m_persons(persons),
      m_label(new QLabel(window)) {
    m_label->setObjectName(QStringLiteral("lblFinoAlle"));
    // Right of the reminder's days, in the free space of the first row of fields.
    m_label->setGeometry(610, 114, 150, 30);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setFont(Look::font(QStringLiteral("Verdana"), 11, false));
    m_label->setStyleSheet(QStringLiteral("color: #1b365d;"));
    m_label->hide();
    connect(hours, &QComboBox::editTextChanged, this, &StayHint::refresh);
    connect(minutes, &QComboBox::editTextChanged, this, &StayHint::refresh);
    connect(persons, &QLineEdit::textChanged, this, &StayHint::refresh);
    connect(date, &QLineEdit::textChanged, this, &StayHint::refresh);
    // The filter sees the window's Show event, which is what triggers reload().
    window->installEventFilter(this);
}

bool StayHint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        reload();
    // The event is passed on, so the window still gets it.
    return QObject::eventFilter(watched, event);
}

void StayHint::reload() {
    // Dropped first: when the store file is absent or the load reports a problem, no old settings
    // stay behind and refresh() hides the label.
    m_settings.reset();
    const QString folder = AppEnv::dataFolder();
    if (QFileInfo::exists(Store::pathIn(folder))) {
        SettingsStore::Loaded loaded = SettingsStore::loadFrom(folder, 250);
        if (loaded.problem.isEmpty())
            m_settings = std::move(loaded.settings);
    }
    refresh();
}

void StayHint::refresh() {
    const int hour = whole(m_hours->currentText(), 24);
    const int minute = whole(m_minutes->currentText(), 60);
    const int persons = whole(m_persons->text(), 10000);
    // 00:00 with a date filled in does count as midnight.
    const bool untold = hour == 0 && minute == 0 && m_date->text().trimmed().isEmpty();
    if (!m_settings || hour < 0 || minute < 0 || persons <= 0 || untold) {
        m_label->clear();
        m_label->hide();
        return;
    }
    // Minutes since midnight, wrapped at 1440. With a stay of 120 minutes, 20:30 gives 1230 + 120
    // = 1350, shown as 22:30; 23:30 gives 1530, which wraps to 90, shown as 01:30.
    const int end = (hour * 60 + minute + m_settings->minutesFor(persons)) % (24 * 60);
    const QString text = QStringLiteral("fino alle ") + Settings::timeText(end);
    m_label->setText(text);
    m_label->setAccessibleName(text);
    m_label->show();
}
