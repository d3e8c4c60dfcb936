#include "editor/Calendario.h"
#include "ui_Calendario.h"

#include "app/Windows.h"
#include "archive/Formats.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Look.h"

#include <QLineEdit>
#include <QPainter>
#include <QTextCharFormat>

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
    ui->btnAnnulla->setCursor(Qt::PointingHandCursor);
    ui->btnImportaData->setCursor(Qt::PointingHandCursor);

    // An Italian month calendar: weeks start on Monday, Sundays in red.
    QFont days = caption;
    days.setBold(false);
    days.setPixelSize(12);
    ui->calAppuntamenti->setFont(days);
    ui->calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui->calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    ui->calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    ui->calAppuntamenti->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QTextCharFormat sunday;
    sunday.setForeground(QColor(0xC0, 0x39, 0x2B));
    ui->calAppuntamenti->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(QColor(0x1B, 0x36, 0x5D));
    ui->calAppuntamenti->setWeekdayTextFormat(Qt::Saturday, saturday);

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

void TfrmCalendario::btnAnnullaClick() {
    reject();
}
