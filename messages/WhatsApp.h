#pragma once
#include <QString>

#include <optional>

// A confirmation by WhatsApp: the customer's number in international form and the address that
// opens a chat with it, the message ready to send.

// The number from a "Telefono" text: blanks, dots, dashes, slashes and brackets taken out, a
// leading "+" or "00" kept as the international prefix, otherwise Italy's 39 put in front. Words
// before the number ("Tel. 333 …") and after it ("333 … casa") are left out. Nothing when the text
// holds fewer than 6 digits, or more than an international number has (15 with its prefix).
std::optional<QString> WhatsAppNumber(QStringView telephone);

// https://wa.me/<number>?text=<message>, the message percent-encoded (UTF-8).
QString WhatsAppAddress(const QString& number, QStringView message);
