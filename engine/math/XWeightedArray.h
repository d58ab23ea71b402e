// Weighted random picks over {item, weight} entries, drawn from gRandom.
#pragma once

#include <cstdint>

constexpr int AUTO_WEIGHTED_ARRAY_MAX_ITEMS = 128;

// The item holds a pointer or an int; callers' own entry records must start with a
// pointer-sized item followed by the int weight, so that they lay out the same.
struct XWeightedItem
{
    intptr_t mItem;
    int mWeight;                    // 0: never chosen
};

// The chosen entry, with probability weight / total weight; the total must be above 0.
XWeightedItem* XWeightedArrayPick(XWeightedItem* pItems, int count);

// A fixed-capacity pick list; a plain value.
struct XAutoWeightedArray
{
    XWeightedItem mItems[AUTO_WEIGHTED_ARRAY_MAX_ITEMS];
    int mItemCount;

    XAutoWeightedArray();
    void AddItem(void* pItem, int weight);
    void AddIntItem(int item, int weight);
    void* PickItem();               // the entry stays
    int PickIntItem();
    void* PickAndRemoveItem();      // the last entry moves into the chosen one's place
    int PickAndRemoveIntItem();
};
