// The editor's hold on the store beside the archive.
#pragma once
#include <QString>

#include <memory>

class Store;

// The editor's hold on the store beside the archive: opened when first needed and kept while the
// window is shown, so that moving from card to card does not open and check the file each time.
// Nothing here ever stands in the way of the card itself: without a readable store the editor works
// as it always has.
class EditorStore {
public:
    EditorStore();
    ~EditorStore();

    // The store to read from, or nullptr when there is none yet or it cannot be read.
    Store* forReading();
    // The store to write to (made when absent), or nullptr when it cannot be written.
    Store* forWriting();
    // Whether the store can be written now (made on first need when absent).
    bool writable();
    // Why it cannot, in words for the user: a short reason ("il file … è di sola lettura") for the
    // controls, and the store's whole sentence for a message; empty when it can.
    QString cannotWriteReason();
    QString cannotWriteSentence();
    // The window was shown or closed: the file is opened afresh next time (a copy may have been
    // restored meanwhile).
    void forget();

private:
    std::unique_ptr<Store> m_store;
    bool m_triedWriting = false;
};
