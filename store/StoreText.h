#pragma once
#include <QString>

class StoreError;

namespace StoreText {
// Why a store operation failed, in words for the user ("il disco è pieno"), never the database
// library's own English message.
QString reason(const StoreError& error);
} // namespace StoreText
