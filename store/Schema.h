#pragma once

// The store's schema, one step per version: step n brings a store of version n - 1 to version n.
// A step is only ever added, never changed once released.
namespace Schema {
// The SQL of the step that makes version `version` (1 …); nullptr past the last one.
const char* stepTo(int version);
} // namespace Schema
