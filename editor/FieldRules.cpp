// The input rules of the editor's fields.
#include "editor/FieldRules.h"
#include "ui_Archivio_Scadenze.h"

#include "archive/Formats.h"
#include "archive/Price.h"
#include "archive/Text.h"
#include "platform/TextTip.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Keys that move between fields or only modify other keys: they are not typing.
bool isNavigationOrModifier(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// Focus changes that only come from another window or a drop-down list opening: the field is not left.
bool isRealFocusChange(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::MenuBarFocusReason;
}

} // namespace

FieldRules::FieldRules(Ui::TfrmArchivio_Scadenze* ui, std::function<void()> openDateDialog, QObject* parent)
    : QObject(parent), ui(ui), m_openDateDialog(std::move(openDateDialog)) {
    for (QWidget* field :
         {static_cast<QWidget*>(ui->txtData), static_cast<QWidget*>(ui->txtAvviso),
          static_cast<QWidget*>(ui->txtCausale), static_cast<QWidget*>(ui->txtDettagli),
          static_cast<QWidget*>(ui->txtContatto), static_cast<QWidget*>(ui->txtTel), static_cast<QWidget*>(ui->txtCel),
          static_cast<QWidget*>(ui->txtEmail), static_cast<QWidget*>(ui->txtLuogo),
          static_cast<QWidget*>(ui->txtImporto), static_cast<QWidget*>(ui->txtNote)})
        field->installEventFilter(this);
    // A combo edit takes the focus itself and hands the keys on to its line edit.
    for (QComboBox* combo : {ui->txtOreApp, ui->txtMinutiApp, ui->txtTipologia}) {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    connect(ui->txtEmail, &QLineEdit::textEdited, this, &FieldRules::txtEmailTyping);
    // The meal is free text: nothing completes what is typed into one of the list's choices.
    ui->txtTipologia->setCompleter(nullptr);
    ui->txtTipologia->setInsertPolicy(QComboBox::NoInsert);
    // The time lists open on the time the field holds, with the whole day's hours in view.
    ui->txtOreApp->setMaxVisibleItems(24);
    ui->txtMinutiApp->setMaxVisibleItems(16);
    for (QComboBox* combo : {ui->txtOreApp, ui->txtMinutiApp}) {
        combo->view()->installEventFilter(this);
        m_timeLists.push_back({combo->view(), combo});
        // Nothing is typed into a time: no text cursor, and the pointer of a list, not of a text.
        combo->lineEdit()->setReadOnly(true);
        combo->lineEdit()->setCursor(Qt::ArrowCursor);
    }
    // The long texts: what the field cannot show whole is in its tooltip.
    for (QLineEdit* field : {ui->txtDettagli, ui->txtLuogo, ui->txtNote})
        TextTip::watch(field);
}

namespace {
// Qt puts the text in again when the bound changes, which moves the cursor: keep it where it was.
void setBound(QLineEdit* edit, int bound) {
    if (edit->maxLength() == bound)
        return;
    const int cursor = edit->cursorPosition();
    edit->setMaxLength(bound);
    edit->setCursorPosition(cursor);
}
} // namespace

void FieldRules::setTypingLimit(QLineEdit* edit, int limit) {
    setBound(edit, qMax(limit, int(edit->text().size())));
    // Each change tightens the bound again, down to the limit once the text is short enough.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit, limit](const QString& text) { setBound(edit, qMax(limit, int(text.size()))); });
}

void FieldRules::showText(QWidget* field, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(field);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
    if (!edit)
        return;
    if (edit->maxLength() < text.size())
        setBound(edit, int(text.size()));
    if (combo)
        combo->setEditText(text); // the list selection stays as it is
    else
        edit->setText(text);
    edit->setCursorPosition(0);
}

// Marks and centres the list item that equals the field's text (the field's own list selection is
// left alone: only the opened list shows it).
void FieldRules::showCurrentTime(QComboBox* combo) {
    const int row = combo->findText(Trimmed(combo->currentText()), Qt::MatchExactly);
    if (row < 0)
        return;
    QAbstractItemView* list = combo->view();
    const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// In an open time list, typed digits go to the first item they begin (typed quickly one after another
// they make one search: "2", "3" is 23) and PgUp/PgDn move ten items, as a list box does.
bool FieldRules::timeListKeyDown(QComboBox* combo, QKeyEvent* key) {
    QAbstractItemView* list = combo->view();
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int rows = combo->model()->rowCount(combo->rootModelIndex());
    if (rows == 0)
        return false;
    const int current = qMax(0, list->currentIndex().row());
    int row = -1;
    if (key->key() == Qt::Key_PageUp)
        row = qMax(0, current - 10);
    else if (key->key() == Qt::Key_PageDown)
        row = qMin(rows - 1, current + 10);
    if (row >= 0) {
        const QModelIndex index = combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(index);
        return true;
    }
    if (key->text().size() == 1 && key->text().front().isDigit()) {
        list->keyboardSearch(key->text());
        return true;
    }
    return false;
}

void FieldRules::clearSelection(QComboBox* combo) {
    const QString text = combo->currentText();
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event) {
    // The time lists (compared by address only: while the editor is taken down some are gone already).
    for (const auto& [list, combo] : m_timeLists) {
        if (watched == list) { // an opened time list keeps its own keys, and moves by ten a page
            if (event->type() == QEvent::Show)
                showCurrentTime(combo);
            if (event->type() == QEvent::KeyPress)
                return timeListKeyDown(combo, static_cast<QKeyEvent*>(event));
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        QObject* field = watched;
        for (QComboBox* combo : {ui->txtOreApp, ui->txtMinutiApp, ui->txtTipologia})
            if (watched == combo->lineEdit())
                field = combo;
        if (field == ui->txtData)
            return txtDataKeyDown(key);
        if (field == ui->txtOreApp || field == ui->txtMinutiApp)
            return txtTimeKeyDown(static_cast<QWidget*>(field), key);
        if (field == ui->txtAvviso || field == ui->txtCel)
            return txtDigitsKeyDown(static_cast<QWidget*>(field), key, false);
        if (field == ui->txtImporto)
            return txtDigitsKeyDown(ui->txtImporto, key, true);
        return txtTextKeyDown(static_cast<QWidget*>(field), key);
    }
    case QEvent::FocusIn:
        if (watched == ui->txtTipologia && isRealFocusChange(static_cast<QFocusEvent*>(event)))
            txtTipologiaCanFocus();
        break;
    case QEvent::FocusOut:
        if (isRealFocusChange(static_cast<QFocusEvent*>(event)))
            leaveField(qobject_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FieldRules::moveOn(QWidget* from) {
    static const char* const ring[][2] = {
        {"txtOreApp", "txtMinutiApp"},  {"txtMinutiApp", "txtAvviso"}, {"txtAvviso", "txtTipologia"},
        {"txtTipologia", "txtCausale"}, {"txtCausale", "txtDettagli"}, {"txtDettagli", "txtContatto"},
        {"txtContatto", "txtTel"},      {"txtTel", "txtCel"},          {"txtCel", "txtEmail"},
        {"txtEmail", "txtLuogo"},       {"txtLuogo", "txtImporto"},    {"txtImporto", "txtNote"},
        {"txtNote", "txtData"},
    };
    for (const auto& [field, next] : ring) {
        if (from->objectName() == QLatin1String(field)) {
            if (auto* target = from->window()->findChild<QWidget*>(QLatin1String(next)))
                target->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool FieldRules::txtDataKeyDown(QKeyEvent* key) {
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        ui->txtData->clear();
        return true;
    }
    if (isNavigationOrModifier(key))
        return false;
    m_openDateDialog(); // every other key, Enter included, opens the date dialog
    return true;
}

bool FieldRules::txtTimeKeyDown(QWidget* field, QKeyEvent* key) {
    if (isEnter(key)) {
        moveOn(field);
        return true;
    }
    // Alt+Down (or F4) opens the list, as in every list box.
    if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) ||
        (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
        static_cast<QComboBox*>(field)->showPopup();
        return true;
    }
    // Only the list chooses a time: typed digits pick from it as they do in the open list; deleting and
    // scrolling with the keys do nothing.
    auto* combo = static_cast<QComboBox*>(field);
    if (!(key->modifiers() & ~Qt::KeypadModifier) && key->text().size() == 1 && key->text().front().isDigit()) {
        QAbstractItemView* list = combo->view();
        const int shown = combo->findText(Trimmed(combo->currentText()), Qt::MatchExactly);
        if (shown >= 0 && list->currentIndex().row() != shown)
            list->setCurrentIndex(combo->model()->index(shown, combo->modelColumn(), combo->rootModelIndex()));
        list->keyboardSearch(key->text());
        if (list->currentIndex().isValid() && list->currentIndex().row() != combo->currentIndex())
            combo->setCurrentIndex(list->currentIndex().row());
        return true;
    }
    return !isNavigationOrModifier(key);
}

bool FieldRules::txtDigitsKeyDown(QWidget* field, QKeyEvent* key, bool commaToo) {
    if (isEnter(key)) {
        moveOn(field);
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return false;
    default:
        break;
    }
    if (isNavigationOrModifier(key))
        return false;
    const QString text = key->text();
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (commaToo && c == Formats::decimalSeparator()))
            return false;
    }
    return true;
}

bool FieldRules::txtTextKeyDown(QWidget* field, QKeyEvent* key) {
    if (isEnter(key)) {
        moveOn(field);
        return true;
    }
    return false;
}

void FieldRules::leaveField(QWidget* field) {
    if (field == ui->txtOreApp)
        txtOreAppExit();
    else if (field == ui->txtMinutiApp)
        txtMinutiAppExit();
    else if (field == ui->txtImporto)
        txtImportoExit();
}

namespace {
// Empties a time combo unless it holds one of the texts of its list ("00", "01", … up to the last).
void keepListTextOnly(QComboBox* combo, int items) {
    const QString text = Trimmed(combo->currentText());
    for (int i = 0; i < items; ++i)
        if (text == QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')))
            return;
    combo->setEditText(QString());
}
} // namespace

void FieldRules::txtOreAppExit() {
    keepListTextOnly(ui->txtOreApp, 24);
}

void FieldRules::txtMinutiAppExit() {
    keepListTextOnly(ui->txtMinutiApp, 60);
}

void FieldRules::txtImportoExit() {
    ui->txtImporto->setText(PriceAfterLeaving(ui->txtImporto->text()));
}

void FieldRules::txtTipologiaCanFocus() {
    clearSelection(ui->txtTipologia);
}

void FieldRules::txtEmailTyping() {
    const QString text = ui->txtEmail->text();
    const QString trimmed = Trimmed(text);
    if (trimmed == text)
        return;
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading).unicode() <= 32)
        ++leading;
    const int cursor = ui->txtEmail->cursorPosition();
    ui->txtEmail->setText(trimmed);
    ui->txtEmail->setCursorPosition(qBound(0, cursor - int(leading), int(trimmed.size())));
}
