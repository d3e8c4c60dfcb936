// The question asking why a booking was cancelled.
#include "editor/ReasonQuestion.h"

#include "archive/Text.h"
#include "platform/Keyboard.h"
#include "platform/Look.h"
#include "platform/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Builds a small modal form around one line edit and hands its trimmed text back through an
// optional. ReasonQuestion::ask keeps the window on its stack, runs it, and reads reason() only
// after acceptance, while the field still exists. A rejected window gives nullopt, which a caller
// can tell apart from an accepted but empty reason.
TfrmMotivo::TfrmMotivo(QWidget* owner, const QString& reason) : ModalForm(owner, Placement::Owner) {
    setWindowTitle(QStringLiteral("Prenotazione annullata"));
    resize(420, 150);
    auto* caption = new QLabel(QStringLiteral("Motivo dell'annullamento (facoltativo):"), this);
    caption->setObjectName(QStringLiteral("lblMotivo"));
    caption->setGeometry(20, 18, 380, 20);
    caption->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    caption->setStyleSheet(QStringLiteral("color: #1b365d;"));
    m_reason = new QLineEdit(reason, this);
    m_reason->setObjectName(QStringLiteral("txtMotivo"));
    m_reason->setGeometry(20, 44, 380, 30);
    // setMaxLength also cuts text already in the field, so a reason passed in with 230 characters
    // opens with its first 200.
    m_reason->setMaxLength(200);
    m_reason->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    caption->setBuddy(m_reason);
    auto* ok = new QPushButton(QStringLiteral("Conferma"), this);
    ok->setObjectName(QStringLiteral("btnConferma"));
    ok->setGeometry(180, 98, 106, 32);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btnAnnulla"));
    // The right edge, 294 + 106 = 400, lines up with the field's, 20 + 380; Conferma ends at 286,
    // 8 pixels before this button.
    cancel->setGeometry(294, 98, 106, 32);
    for (QPushButton* b : {ok, cancel}) {
        b->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
        Look::styleButton(b);
    }
    // Enter in the field presses the default button, so it confirms an empty reason too.
    ok->setDefault(true);
    Keyboard::bind(cancel, QKeySequence(Qt::Key_Escape));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(m_reason, ok);
    setTabOrder(ok, cancel);
    fixFrame();
}

QString TfrmMotivo::reason() const {
    return Trimmed(m_reason->text());
}

void TfrmMotivo::paintEvent(QPaintEvent*) {
    Look::paintVerticalGradient(this, Look::steelBlue(), Qt::white);
}

std::optional<QString> ReasonQuestion::ask(QWidget* owner, const QString& reason) {
    TfrmMotivo window(owner, reason);
    if (Modal::exec(&window) != QDialog::Accepted)
        return std::nullopt;
    return window.reason();
}
