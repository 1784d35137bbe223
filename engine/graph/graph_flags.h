#pragma once

// The four 16-bit words every graph object carries, bit by bit. The planner's tests are
// single bit tests on these words, so each meaning has one named mask here and nowhere
// else.
//
//   flag word         planning, definedness, the 4-bit weight/freedom, deletion marks
//   status word       life status in the low three bits
//   second flag word  existence, attributes, removal request and implied removal
//   pin word          fixed and pinned marks in the low three bits

#include <cstdint>

namespace qb {

namespace gflag {
// Defined: the object has a valid numeric value.
inline constexpr uint16_t kDefined = 0x0001;
// Planned: a vertex's step is chosen; an edge no longer counts for its vertices.
inline constexpr uint16_t kPlanned = 0x0002;
// Bits 2-5: an edge's weight (degrees of freedom it removes), a vertex's freedom (the
// free parameters it keeps).
inline constexpr uint16_t kNumberMask = 0x003C;
inline constexpr int kNumberShift = 2;
// Queued in the planner's queue.
inline constexpr uint16_t kQueued = 0x0100;
// Marked for deletion (the propagated mark of a deletion run).
inline constexpr uint16_t kMarkedForDeletion = 0x0400;
// Tentatively marked: becomes kMarkedForDeletion when the marking run commits.
inline constexpr uint16_t kTentativeMark = 0x0800;
// The symbolic variable provider's planning mark.
inline constexpr uint16_t kProviderMark = 0x1000;
// The symbolic evaluation of the plan has given the object its symbolic value.
inline constexpr uint16_t kSymbolicValueKnown = 0x2000;
// Optional edge: the planner may take it tentatively when testing a vertex.
inline constexpr uint16_t kOptionalEdge = 0x4000;
// Solved edge: taken by one of the planner's later passes.
inline constexpr uint16_t kSolvedEdge = 0x8000;

// A planning reset keeps every bit but planned, queued, the provider mark and solved.
inline constexpr uint16_t kResetKeepMask = 0x6EFD;
// At creation: defined, freedom 2.
inline constexpr uint16_t kInitial = kDefined | (2u << kNumberShift);
}  // namespace gflag

namespace gstatus {
inline constexpr uint16_t kMask = 0x0007;
inline constexpr uint16_t kCommitted = 0;
// Marked for removal: skipped by every live walk, purged from lists.
inline constexpr uint16_t kRemoved = 1;
inline constexpr uint16_t kNew = 2;
}  // namespace gstatus

namespace gflag2 {
// Read by a circle's value kind.
inline constexpr uint16_t kCircleValueKind = 0x0002;
// Exists: the object has a real position.
inline constexpr uint16_t kExists = 0x0004;
// Notification request, read by notify_if_changed.
inline constexpr uint16_t kNotifyRequest = 0x0008;
// Attribute copied from a source to its image.
inline constexpr uint16_t kImageAttribute = 0x0020;
// Radius fixed: the object has no free radius (points keep it; a circle clears it).
inline constexpr uint16_t kRadiusFixed = 0x0040;
// Removal requested by the document (also the item's selection).
inline constexpr uint16_t kRemovalRequested = 0x0400;
// Implied removal.
inline constexpr uint16_t kImpliedRemoval = 0x0800;
// Bits 12-14: attributes copied by copy_flags_from.
inline constexpr uint16_t kCopiedAttributes = 0x7000;
inline constexpr uint16_t kPointAttribute = 0x1000;
// Takes part in region tests and change notification.
inline constexpr uint16_t kRegionAndNotify = 0x8000;

// The bits gobject::copy_flags_from copies: 5 and 12-15.
inline constexpr uint16_t kCopiedByCopyFlags =
    kImageAttribute | kCopiedAttributes | kRegionAndNotify;
// At creation: exists, radius fixed, region and notify.
inline constexpr uint16_t kInitial = kExists | kRadiusFixed | kRegionAndNotify;
}  // namespace gflag2

namespace gpin {
// Fixed: held in place.
inline constexpr uint16_t kFixed = 0x0001;
// Pinned for this plan (adds 2 to the constraint count).
inline constexpr uint16_t kPinned = 0x0002;
// May be pinned (set by the point constructors).
inline constexpr uint16_t kMayPin = 0x0004;
inline constexpr uint16_t kMask = 0x0007;
// The constraint count's term when fixed or pinned.
inline constexpr int32_t kPinCount = 2;
}  // namespace gpin

}  // namespace qb
