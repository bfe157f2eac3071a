#pragma once
// Content that one runtime's registry checked, for a runtime of another registry of the same
// classes (another session of the same build), without reading or checking the folder again.
// A document's class and field pointers belong to the registry it was checked against, so the
// copy points at the same classes and fields of `registry` instead. Every class and field of the
// content must be there (checked in debug builds): a registry of fewer classes is a caller's bug.
#include "engine/content_loader.h"

namespace bv {

Content rebound_to(const Content& checked, const Registry& registry);

}  // namespace bv
