#pragma once
// The store's one error: what every store call throws, and what the windows catch.
#include <QString>

#include <stdexcept>

// Carries SQLite's result code, so a caller can tell a busy file from a damaged one without knowing
// the library.
class StoreError : public std::runtime_error {
public:
    StoreError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message) {}
    int code() const { return m_code & 0xff; } // primary result code (SQLITE_BUSY, SQLITE_CORRUPT …)
    int extendedCode() const { return m_code; }
    QString message() const { return m_message; }
    bool busy() const;       // locked by another connection beyond the busy timeout
    bool damaged() const;    // not a database, or a database whose pages do not hold together
    bool readOnly() const;   // the file or its folder cannot be written
    bool readFailed() const; // the disk did not give back what was asked (perhaps only this once)
    // Why, in Italian, when this layer found it out itself (what lies at the file's name); empty otherwise.
    QString explanation() const { return m_explanation; }
    static StoreError explained(int code, const QString& explanation) {
        StoreError e(code, explanation);
        e.m_explanation = explanation;
        return e;
    }

private:
    int m_code;
    QString m_message;
    QString m_explanation;
};
