// The booking form for the restaurant's own website.
#pragma once
#include "service/Settings.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// A page of plain HTML, with nothing to load from elsewhere, that the restaurant puts on its site: a
// form of the day, the hour (among the meals' hours), the party (up to what the tables seat), the
// name, telephone, e-mail and notes, with the closed days said above it. Sending it opens the
// customer's mail program with a mail to the restaurant whose lines are the form's fields, one a
// line ("Data=2026-03-14", as browsers write a form into a mail), which the request reader takes
// exactly (docs/richieste-modulo.md). Every text of the restaurant on the page is escaped.
namespace BookingForm {

inline constexpr const char* FileName = "Modulo_Prenotazione.html";
inline const QString Subject = QStringLiteral("Prenotazione dal sito");

// Why no form can be made of these settings (the restaurant has no e-mail address to send to).
std::optional<QString> problem(const Settings::All& inForce);

// The page in UTF-8, from the settings in force (only what the owner saved speaks: no meals saved, a
// free hour field; no tables, no party limit but the reader's) and the closures from today on.
QByteArray page(const Settings::All& inForce, QDate today);

// The text made safe inside an HTML element or a quoted attribute.
QString escaped(QStringView text);

} // namespace BookingForm
