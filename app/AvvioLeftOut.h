// The cancelled and no-show cards the startup screen leaves out.
#pragma once
#include "store/Connection.h"
#include "store/Outcomes.h"

#include <QString>

#include <memory>

// The cancelled and no-show cards that the startup screen leaves out of its list and figures, kept
// between its showings. Reading them joins every such row to its card, which takes a good part of
// the screen's whole scan on a large archive, while they change only when the store does: what is
// kept stays while the store file's stamp is the same (any write to the store, this program's or
// another copy's, changes it), and is read ahead on a worker thread at launch and whenever the
// store changes, so that a showing seldom waits for it. The cards themselves are still checked
// against each row at every showing: a card put at a position in place of another never takes the
// other's outcome.
namespace AvvioLeftOut {

// Starts reading the folder's set on a worker thread, unless what is kept is still the store's or a
// reading is under way. The worker only reads: a store that needs anything more (an older schema, a
// damaged file) is left to the store's ordinary opening at the showing.
void readAhead(const QString& folder);

// The set of the store of `folder`, open in `db`: the kept one while the file is as it was read,
// else read now from `db` (waiting first for a reading under way, which may be the one needed).
// Throws StoreError as Outcomes::LeftOut::load does.
std::shared_ptr<const Outcomes::LeftOut> current(const QString& folder, Sql::Database& db);

// Drops what is kept (waits for a reading under way).
void forget();

} // namespace AvvioLeftOut
