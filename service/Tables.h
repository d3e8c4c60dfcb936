#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The table numbers a "Tavoli assegnati" text names. Every whole number in it is a table, wherever
// it stands ("4 e 5", "4, 5", "T4/T5", "tavolo 12"); two numbers joined by a hyphen are a range and
// name every table from one to the other ("4-6" is 4, 5 and 6), except that a range of more than
// 50 tables is taken as its two ends only. A text without digits names no table. The result is in
// ascending order, each number once; a number too long to be a table counts as the largest one.
std::vector<qint64> TableNumbers(QStringView text);

// The numbers two sorted lists of tables have in common, in ascending order.
std::vector<qint64> SharedTables(const std::vector<qint64>& a, const std::vector<qint64>& b);

// The tables the archive's cards name in "Tavoli assegnati", as names ("4", "12"), in ascending
// order, each once. Throws ArchiveError when the archive cannot be read; no archive names none.
QStringList TablesNamedInArchive(const QString& dataFolder);
