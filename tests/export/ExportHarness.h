#pragma once
// The four export windows by kind, for tests that treat them alike.
#include "app/Windows.h"
#include "export/ExpGiornaliere.h"
#include "export/ExpImminenti.h"
#include "export/ExpMensili.h"
#include "export/ExpScadenzario.h"
#include "help/OpenURL.h"

#include <QStringList>

#include <memory>

enum class Kind { Scadenzario, Imminenti, Giornaliere, Mensili };

// A new window of the kind, owned by the startup screen as its openers make it.
inline std::unique_ptr<ExportWindow> make(Kind kind) {
    switch (kind) {
    case Kind::Scadenzario:
        return std::make_unique<TfrmExpScadenzario>(frmAvvio);
    case Kind::Imminenti:
        return std::make_unique<TfrmExpImminenti>(frmAvvio);
    case Kind::Giornaliere:
        return std::make_unique<TfrmExpGiornaliere>(frmAvvio);
    case Kind::Mensili:
        return std::make_unique<TfrmExpMensili>(frmAvvio);
    }
    return {};
}

// Records what the desktop opener is handed.
struct OpenerSpy {
    QStringList received;
    OpenerSpy() {
        TMisc::setOpener([this](const QString& target) { received.append(target); });
    }
    ~OpenerSpy() { TMisc::setOpener({}); }
};
