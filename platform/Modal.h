// Every modal window of the program is run through here.
#pragma once
#include <functional>

class QDialog;

// Runs a window modally. Every modal window of the program is opened through here, so that a test
// can take the window instead: it is shown (its show handler runs), handed to the queued handler,
// and closed when the handler leaves it open.
namespace Modal {
int exec(QDialog* dialog);

// --- for tests ---
using Handler = std::function<void(QDialog*)>;
void onNext(Handler handler); // handlers are used in the order they were queued
bool hasPending();
void clear();
} // namespace Modal
