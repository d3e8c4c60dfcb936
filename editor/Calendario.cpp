// The editor's date dialog "Importazione data".
#include "editor/Calendario.h"
#include "ui_Calendario.h"

#include "app/Avvio.h"
#include "app/BusyCalendar.h"
#include "app/Windows.h"
#include "archive/Formats.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/CalendarLook.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

TfrmCalendario::TfrmCalendario(QWidget* owner)
    : ModalForm(owner, Placement::Owner), ui(std::make_unique<Ui::TfrmCalendario>()) {
    ui->setupUi(this);
    fixFrame();
    ui->lblMemory->hide();

    QFont caption = Look::font(QStringLiteral("Verdana"), 13, true);
    ui->lblCampo001->setFont(caption);
    QFont buttons = caption;
    buttons.setPixelSize(12);
    ui->btnAnnulla->setFont(buttons);
    ui->btnImportaData->setFont(buttons);
    Look::styleButton(ui->btnAnnulla);
    Look::styleButton(ui->btnImportaData);

    // The program's one calendar look, as on the startup screen.
    QFont days = caption;
    days.setBold(false);
    days.setPixelSize(12);
    CalendarLook::apply(ui->calAppuntamenti, days);

    // From the keyboard: Esc is Annulla, Enter on the calendar is Importa.
    Keyboard::bind(ui->btnAnnulla, QKeySequence(Qt::Key_Escape));
    if (auto* days = ui->calAppuntamenti->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
        days->installEventFilter(this);
    connect(ui->btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
    FormCreate();
}

TfrmCalendario::~TfrmCalendario() = default;

QLabel* TfrmCalendario::lblMemory() const {
    return ui->lblMemory;
}

void TfrmCalendario::FormCreate() {
    Formats::applyProgramFormats();
    ui->calAppuntamenti->setSelectedDate(AppEnv::today());
    // What the owner sees on the startup calendar, and the card's own date: the arrows then move from
    // today among days the owner can tell apart.
    if (frmAvvio) {
        if (const auto* startup = frmAvvio->findChild<BusyCalendar*>(QStringLiteral("calAppuntamenti")))
            ui->calAppuntamenti->setFigures(startup->figures());
    }
    if (frmArchivio_Scadenze) {
        if (const auto* txtData = frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtData")))
            ui->calAppuntamenti->setCardDate(Formats::StrToDate(txtData->text().trimmed()).value_or(QDate()));
    }
}

void TfrmCalendario::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, QColor(0x35, 0x25, 0x25), Qt::white); // dark brown to white
}

void TfrmCalendario::btnImportaDataClick() {
    if (ui->lblMemory->text() != QLatin1String("data"))
        return; // opened for something else: nothing to import, the dialog stays open
    // The dialog writes into the program's one editor directly; it returns nothing to its caller.
    if (frmArchivio_Scadenze) {
        if (auto* txtData = frmArchivio_Scadenze->findChild<QLineEdit*>(QStringLiteral("txtData")))
            txtData->setText(Formats::DateToStr(ui->calAppuntamenti->selectedDate()));
    }
    accept();
}

bool TfrmCalendario::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnImportaDataClick();
            return true;
        }
    }
    return ModalForm::eventFilter(watched, event);
}

void TfrmCalendario::btnAnnullaClick() {
    reject();
}
