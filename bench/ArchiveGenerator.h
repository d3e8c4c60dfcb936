#pragma once
#include <QDate>
#include <QString>

// Writes N realistic reservation cards through the program's own record code: dates over ten
// years (or as many as asked) up to a fixed today plus a few weeks ahead, past cards mostly fulfilled, Italian names
// and texts with accented letters, notes of varied length, and a few damaged dates.
struct ArchivePlan {
    int cards = 10000;
    QDate today = QDate(2026, 12, 15);
    int years = 10;             // the span of the past cards
    bool noneFulfilled = false; // worst case for the pending list
    int pendingPercent = 0;     // past cards left not fulfilled, in percent (0: 2 %, as usual)
    quint32 seed = 20261215;
};

// Writes the archive file into folder (replacing any); returns false on a write error.
bool generateArchive(const QString& folder, const ArchivePlan& plan);
