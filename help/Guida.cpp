#include "help/Guida.h"
#include "ui_Guida.h"

TfrmGuida::TfrmGuida(QWidget* owner) : ModalForm(owner, Placement::Screen), ui(std::make_unique<Ui::TfrmGuida>()) {
    ui->setupUi(this);
    fixFrame();
}

TfrmGuida::~TfrmGuida() = default;

void TfrmGuida::setTopic(const QString& title, const QString& text) {
    setProperty("topicTitle", title);
    setProperty("topicText", text);
}
