// The printed summary of a list window.
#pragma once
#include "platform/report/Template.h"

#include <QStringList>

#include <memory>

class QWidget;

// The printed summary of a list window: one A4 landscape report with the title bar, the list's
// lines in a fixed-pitch font and the date line under them. Every list window prints through here;
// the windows differ only in the title.
namespace SummaryPrint {

// The summary template "Riepilogo dati", as designed.
std::unique_ptr<Report::Template> makeTemplate();

// Fills the template: the title, the lines in the order given, the heights (n × 12.822 for the
// lines, 10 more for their band); then prepares it, discarding pages prepared before.
void fill(Report::Template& report, const QString& title, const QStringList& lines);

// btnStampaClick of the list windows: fills the summary template with the title and the list's
// lines (in list order), then prints it through the print dialog. Cancelling the dialog prints
// nothing and says nothing.
void print(QWidget* owner, const QString& title, const QStringList& lines);

// The template of the last print-out, prepared pages included (nullptr before the first one):
// tests inspect it without a printer.
const Report::Template* lastReport();

} // namespace SummaryPrint
