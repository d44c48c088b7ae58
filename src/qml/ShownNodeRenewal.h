#pragma once

// Gives an item's accessible node a new identity each time the item comes into view. Qt's
// AT-SPI bridge lists a node's interfaces when a reader first asks, and readers keep that
// list: a node first seen while hidden (a tab's screen built behind another, results built
// before the first query, a toast before it fades in) has an empty rectangle then, so it is
// listed without its Component interface and never gets a place on screen. Each time an item
// is shown, its node is dropped and made again, and the bridge tells readers that the old one
// is gone and the new one is there; they ask the new one for its interfaces while it is shown.
namespace ShownNodeRenewal {

// Takes over Qt's accessibility updates, passing each on to the platform's bridge (or to the
// handler installed before); call once, before any window is shown.
void install();

} // namespace ShownNodeRenewal
