// The events (Serate) on the plan of their day.
#pragma once
#include "service/Settings.h"

#include <QDate>

#include <functional>

class QGraphicsScene;

namespace PlanEvents {
// A band over the rows for the hours of each event of the day, within the plan's hours [first,
// last], its name at the foot of the hours strip; its tooltip says the event, its hours and its
// covers limit. xOf gives a minute's place across; the rows run from top to bottom.
void addBands(QGraphicsScene* scene, const Settings::All& settings, QDate day, int first, int last,
              const std::function<double(int)>& xOf, double top, double bottom);
// "Serata «San Valentino», 20:00–23:00, al massimo 40 coperti"
QString describe(const Settings::Event& event);
} // namespace PlanEvents
