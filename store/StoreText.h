#pragma once
#include <QString>

namespace Sql {
class Error;
}

namespace StoreText {
// Why a store operation failed, in words for the user ("il disco è pieno"), never the database
// library's own English message.
QString reason(const Sql::Error& error);
} // namespace StoreText
