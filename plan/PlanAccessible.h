// The plan as a screen reader and the keyboard's users meet it.
#pragma once
#include <QString>

class PlanView;

// The plan is drawn, not made of widgets: its bookings are given to the accessibility tree here, one
// object a block, with a name ("Rossi Mario, 4 persone, tavolo 5, 20:00–22:00, in ritardo di 18
// minuti") and a state (chosen, focused), children of the plan in the layout's order; the block the
// arrows choose is told as the focus.
namespace PlanAccessible {
// Makes the plans' objects known to the accessibility layer (once, before the first plan is asked for).
void install();
// What a block of the view says.
QString blockName(const PlanView& view, int block);
// The chosen block changed, or the day was drawn again.
void chosen(PlanView* view, int block);
void redrawn(PlanView* view);
} // namespace PlanAccessible
