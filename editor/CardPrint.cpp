// The printed card "Scheda Prenotazione".
#include "editor/CardPrint.h"

#include "app/Windows.h"
#include "archive/Formats.h"
#include "archive/Text.h"
#include "editor/Archivio_Scadenze.h"
#include "platform/AppEnv.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "tags/TagPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>

namespace CardPrint {

namespace {

using Report::mm;
using Report::pt;

const QColor LightSteelBlue(0xFFB0C4DEu);
const QColor Gold(0xFFFFD700u);

// The value name serves twice for most rows: it names the memo in the template and also the editor
// control that fill reads. The two names must stay equal, because controlText gives an empty text
// when no control matches.
struct Row {
    const char* label;   // the label object
    const char* caption; // its text
    const char* value;   // the value object
};

// Top to bottom. The days of notice are not printed.
constexpr Row Rows[] = {
    {"Memo1", "Data arrivo:", "txtData"},
    {"Memo2", "Ora arrivo:", "txtOra"},
    {"Memo3", "Pasto:", "txtTipologia"},
    {"Memo4", "Tavoli assegnati:", "txtCausale"},
    {"Memo5", "Richieste speciali:", "txtDettagli"},
    {"Memo6", "Cliente:", "txtContatto"},
    {"Memo7", "Telefono:", "txtTel"},
    {"Memo8", "Totale persone:", "txtCel"},
    {"Memo9", "E-mail:", "txtEmail"},
    {"Memo10", "Menu prenotato:", "txtLuogo"},
    {"Memo11", "Prezzo concordato:", "txtImporto"},
    {"Memo12", "Note:", "txtNote"},
    {"Memo14", "Impegno assolto:", "txtOttemperata"},
};
// Thirteen rows take the outlines Shape2 to Shape14. The fixed 64.6 and 76 mm in layOut assume
// this count: a fourteenth row would start at 72 mm and end at 76.6, overlapping the footer bar.
constexpr int RowCount = int(std::size(Rows));

// The hint lets Qt pick another sans serif face where Arial is not installed.
Report::TextStyle arial(double points, Qt::Alignment alignment) {
    Report::TextStyle style;
    style.family = QStringLiteral("Arial");
    style.hint = QFont::SansSerif;
    style.size = pt(points);
    style.alignment = alignment;
    return style;
}

// The text of an editor control as it stands: edits and combo edits; a missing control reads as empty.
QString controlText(const QWidget* editor, const char* name) {
    // Without an editor every field reads as empty, so the card still prints with its captions.
    if (!editor)
        return {};
    const QString objectName = QString::fromLatin1(name);
    if (auto* edit = editor->findChild<QLineEdit*>(objectName))
        return edit->text();
    if (auto* combo = editor->findChild<QComboBox*>(objectName))
        return combo->currentText();
    return {};
}

// A value prints whole: on one line when it fits its box, else in as many lines as it takes.
void setValue(Report::Template& report, const char* name, const QString& value) {
    // The name must belong to a memo makeTemplate added, since the pointer is used without a test.
    // Wrapping needs the memo's width, which the layOut call at the end of makeTemplate has
    // already set.
    Report::Memo* memo = report.findMemo(QString::fromLatin1(name));
    memo->clearLines();
    const QStringList lines = Report::wrapLines(value, memo->style(), memo->width());
    // An empty value still gets one blank line, so the memo never keeps a text from an earlier
    // filling.
    if (lines.isEmpty())
        memo->addLine(QString());
    for (const QString& line : lines)
        memo->addLine(line);
}

// Places the rows as designed (4.6 mm each, 5 mm apart), each grown by the lines its value needs
// beyond the first, and what is below a grown row moved down by as much.
void layOut(Report::Template& report) {
    using Report::mm;
    // Grows as the loop goes down. If row 3 needs two lines and row 5 three, row 4 starts one line
    // pitch lower and row 6 onwards three.
    double grown = 0; // in report units, so far
    const double rowsTop = mm(7);
    for (int i = 0; i < RowCount; ++i) {
        Report::Memo* value = report.findMemo(QString::fromLatin1(Rows[i].value));
        // Only lines beyond the first count: a value of three lines adds two line pitches, one of
        // a single line adds nothing.
        const double extra = std::max(0, value->lineCount() - 1) * Report::linePitch(value->style());
        const double top = mm(7 + 5 * i) + grown;
        const double inset = mm(i == RowCount - 1 ? 0.6 : 0.5);
        // Shape1 is the title bar, so row 0 owns Shape2. The outline and the value box grow
        // together, while the label keeps its one-line height.
        report.find(QStringLiteral("Shape%1").arg(i + 2))->setGeometry(QRectF(mm(1), top, mm(188), mm(4.6) + extra));
        report.find(QString::fromLatin1(Rows[i].label))->setGeometry(QRectF(mm(2), top + inset, mm(37.8), mm(3.5)));
        value->setGeometry(QRectF(mm(44), top + inset, mm(144), mm(3.5) + extra));
        // Added after the row is placed, so that a row's own growth moves only what lies below it.
        grown += extra;
    }
    // The rule between labels and values runs from the top of the first row to the bottom of the
    // last: twelve steps of 5 mm plus a row of 4.6 make 64.6.
    report.find(QStringLiteral("Line2"))
        ->setGeometry(QRectF(QPointF(mm(42), rowsTop), QPointF(mm(42), mm(7 + 64.6) + grown)));
    report.find(QStringLiteral("Shape23"))->setGeometry(QRectF(mm(1), mm(76) + grown, mm(188), mm(5.8)));
    report.find(QStringLiteral("txtCalce"))->setGeometry(QRectF(mm(2), mm(77) + grown, mm(185.8), mm(4.2)));
}

// The customer's allergies, when the store knows some: one more line, in red, under the footer bar.
void allergiesLine(Report::Template& report, const QWidget* editor) {
    using Report::mm;
    const auto* line = editor ? editor->findChild<QLabel*>(QStringLiteral("lblAllergie")) : nullptr;
    // The bare text comes from a property of the label, not from what the label displays.
    const QString allergies = line ? line->property("allergies").toString() : QString();
    Report::Memo* memo = report.findMemo(QStringLiteral("txtAllergie"));
    if (allergies.isEmpty()) {
        // The template is filled again at each print, so a line left by the previous filling has
        // to be emptied here.
        if (memo)
            memo->clearLines();
        return;
    }
    // Made at first need and found by name in later fillings. Its rectangle starts empty and is
    // set below, once the number of lines is known.
    if (!memo) {
        Report::TextStyle style = arial(8, Qt::AlignLeft | Qt::AlignTop);
        style.bold = true;
        style.colour = QColor(0xFFB00020u);
        memo = &report.findPage(QStringLiteral("Page1"))->addMemo(QStringLiteral("txtAllergie"), QRectF(), style);
    }
    memo->clearLines();
    // The width is given outright because a memo just made has none yet.
    const QStringList lines =
        Report::wrapLines(QStringLiteral("Allergie e intolleranze: ") + allergies, memo->style(), mm(185.8));
    for (const QString& l : lines)
        memo->addLine(l);
    // The footer bar must already be in its final place, so this runs after layOut.
    const QRectF footer = report.find(QStringLiteral("Shape23"))->geometry();
    memo->setGeometry(QRectF(mm(2), footer.bottom() + mm(2), mm(185.8),
                             std::max<qsizetype>(1, lines.size()) * Report::linePitch(memo->style())));
}

// The deposit, when the booking has one to speak of ("Caparra 40 € pagata"): one more line under the
// footer bar and the allergies.
void depositLine(Report::Template& report, const QWidget* editor) {
    using Report::mm;
    const auto* line = editor ? editor->findChild<QLabel*>(QStringLiteral("lblCaparra")) : nullptr;
    const QString text = line ? line->property("sheet").toString() : QString();
    Report::Memo* memo = report.findMemo(QStringLiteral("txtCaparra"));
    if (text.isEmpty()) {
        if (memo)
            memo->clearLines();
        return;
    }
    if (!memo) {
        Report::TextStyle style = arial(8, Qt::AlignLeft | Qt::AlignTop);
        style.bold = true;
        memo = &report.findPage(QStringLiteral("Page1"))->addMemo(QStringLiteral("txtCaparra"), QRectF(), style);
    }
    memo->clearLines();
    memo->addLine(text);
    const Report::Memo* allergies = report.findMemo(QStringLiteral("txtAllergie"));
    const QRectF footer = report.find(QStringLiteral("Shape23"))->geometry();
    // The allergies memo may exist but be empty after an earlier filling, so its lines are checked
    // too. With no grown rows and no allergies the footer ends at 81.8 mm and the deposit starts
    // at 83.8.
    const double top = allergies && !allergies->lines().isEmpty() ? allergies->geometry().bottom() : footer.bottom();
    memo->setGeometry(QRectF(mm(2), top + mm(2), mm(185.8), Report::linePitch(memo->style())));
}

} // namespace

std::unique_ptr<Report::Template> makeTemplate() {
    using namespace Report;
    auto report = std::make_unique<Template>(QStringLiteral("Scheda Prenotazione"));
    Page& page = report->addPage(QStringLiteral("Page1"), QPageSize::A4, QPageLayout::Portrait, 10);

    // Title bar
    page.addShape(QStringLiteral("Shape1"), QRectF(mm(1), mm(1), mm(188), mm(5.8)), LightSteelBlue, Qt::black, 1);
    page.addMemo(QStringLiteral("titArcataSup"), QRectF(mm(2), mm(2), mm(185.8), mm(4.2)), arial(9, Qt::AlignCenter))
        .setText(QStringLiteral("SCHEDA PRENOTAZIONE"));

    // Thirteen rows: an outline, the label, the value (placed by layOut)
    const TextStyle rowText = arial(7, Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < RowCount; ++i) {
        page.addShape(QStringLiteral("Shape%1").arg(i + 2), QRectF(), QColor(), Qt::black, 1);
        page.addMemo(QString::fromLatin1(Rows[i].label), QRectF(), rowText).setText(QString::fromUtf8(Rows[i].caption));
        page.addMemo(QString::fromLatin1(Rows[i].value), QRectF(), rowText);
    }
    page.addLine(QStringLiteral("Line2"), QPointF(), QPointF(), Qt::black, 1);

    // Footer bar
    page.addShape(QStringLiteral("Shape23"), QRectF(), Gold, Qt::black, 1);
    page.addMemo(QStringLiteral("txtCalce"), QRectF(), arial(8, Qt::AlignCenter))
        .setText(QStringLiteral("Data e ora stampa"));
    // Gives the rows, the rule and the footer their first geometry; they were added with empty
    // ones.
    layOut(*report);
    return report;
}

// The order matters: the values go in first, layOut then measures their lines, the extra lines
// hang below the footer it placed, and prepare comes last to take in all of it.
void fill(Report::Template& report, const QWidget* editor, QTime now) {
    report.findPage(QStringLiteral("Page1"))->setOrientation(QPageLayout::Portrait);

    // A missing box prints "No", like one that is not ticked.
    const auto* done = editor ? editor->findChild<QCheckBox*>(QStringLiteral("chkOttemperata")) : nullptr;
    setValue(report, "txtOttemperata", done && done->isChecked() ? QStringLiteral("Sì") : QStringLiteral("No"));
    setValue(report, "txtData", Trimmed(controlText(editor, "txtData")));
    // The time as the two boxes show it, not the card's stored time text.
    setValue(report, "txtOra",
             Trimmed(controlText(editor, "txtOreApp")) + QLatin1Char(':') +
                 Trimmed(controlText(editor, "txtMinutiApp")));
    for (const char* name : {"txtTipologia", "txtCausale", "txtDettagli", "txtContatto", "txtTel", "txtCel", "txtEmail",
                             "txtLuogo", "txtImporto", "txtNote"})
        setValue(report, name, Trimmed(controlText(editor, name)));

    setValue(report, "txtCalce",
             QStringLiteral("Stampa eseguita in data ") + Formats::DateToStr(AppEnv::today()) +
                 QStringLiteral(" alle ore ") + QLocale::system().toString(now, longTimeFormat()));
    layOut(report);
    allergiesLine(report, editor);
    TagPrint::cardLine(report, editor); // the booking's tags marked to print
    depositLine(report, editor);
    report.prepare();
}

// Drops each t outside quotes and trims the space it leaves: "HH:mm:ss t" becomes "HH:mm:ss".
QString longTimeFormat() {
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // Quoted text is literal, so a t inside it stays. The quotes are copied too, because
        // QLocale needs them when it formats the time.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue; // the time-zone name
        out += c;
    }
    return out.trimmed();
}

} // namespace CardPrint

// ---------------------------------------------------------------------------------------------------

CardPrintForm::CardPrintForm(QWidget* owner)
    : ModalForm(owner, Placement::Owner), m_repDocumento(CardPrint::makeTemplate()) {}

CardPrintForm::~CardPrintForm() = default;

// The derived window creates both buttons and must pass real ones, as they are used unchecked.
void CardPrintForm::connectButtons(QPushButton* btnAnnulla, QPushButton* btnStampa) {
    const QFont font = Look::font(QStringLiteral("Verdana"), 12, true);
    for (QPushButton* button : {btnAnnulla, btnStampa}) {
        button->setFont(font);
        Look::styleButton(button);
    }
    Keyboard::bind(btnAnnulla, QKeySequence(Qt::Key_Escape));
    connect(btnStampa, &QPushButton::clicked, this, &CardPrintForm::btnStampaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &CardPrintForm::btnAnnullaClick);
    FormCreate();
}

void CardPrintForm::FormCreate() {
    Formats::applyProgramFormats();
}

void CardPrintForm::btnStampaClick() {
    // Filled at each click, so a second attempt prints what the editor holds by then.
    CardPrint::fill(*m_repDocumento, frmArchivio_Scadenze); // the card as the program's editor shows it
    // When output returns false the window stays open, and the user can try again or cancel.
    if (output(*m_repDocumento))
        accept();
}

void CardPrintForm::btnAnnullaClick() {
    reject();
}

void CardPrintForm::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}
