// Bounding-sphere hierarchies for ray, sphere and frustum queries. Callers add leaf spheres that
// carry a pointer of their own; new and moved leaves wait until the next SphereTreeUpdate links
// them in. Inner nodes come in pairs as leaves arrive and are never rebalanced, and their spheres
// never shrink. Every tree's nodes come from one pool made by SphereTreeInitForApp.
#pragma once

#include "math/Frustum.h"
#include "math/Ray.h"
#include "math/Sphere.h"

constexpr int SPHERE_TREE_POOL_GROW_COUNT = 1024;
constexpr int MAX_OPEN_DEPTH = 1024;            // nodes a query can hold still to visit

struct SphereTreeNode
{
    Sphere sphere;              // the leaf's own, or one holding an inner node's subtree
    SphereTreeNode* parent;     // null for the root and for leaves outside the tree
    SphereTreeNode* child0;     // null marks a leaf; a waiting leaf links the next waiting one here
    void* child1;               // an inner node's second child; a leaf's caller pointer
};

struct SphereTree
{
    SphereTreeNode* pNodeRoot;
    SphereTreeNode* pPending;   // waiting leaves, newest first
};

void SphereTreeInitForApp();
void SphereTreeDisposeForApp();
int SphereTreeGetNodeCount();                   // nodes of every tree, waiting leaves included

void SphereTreeInit(SphereTree* pTree);
// Releases every node and waiting leaf; the callers' pointers are left alone.
void SphereTreeDispose(SphereTree* pTree);
// The new leaf waits: queries see it after the next SphereTreeUpdate.
SphereTreeNode* SphereTreeAddSphere(SphereTree* pTree, const Sphere& sphere, void* pUserData);
void SphereTreeUpdate(SphereTree* pTree);       // links the waiting leaves, newest first
// Takes a linked or waiting leaf out and releases it; the ancestors keep their spheres.
void SphereTreeRemoveSphere(SphereTree* pTree, SphereTreeNode* pLeaf);
// A leaf that leaves its parent's sphere waits to be linked again.
void SphereTreeUpdateSphere(SphereTree* pTree, SphereTreeNode* pLeaf, const Sphere& sphere);

// Each writes the caller pointers of the linked leaves the shape touches, at most capacity of
// them, child1's side of a node first; returns the count. The ray is taken as the whole line.
int SphereTreeIntersectRay(const SphereTree* pTree, const Ray& ray, void** ppResults, int capacity);
int SphereTreeIntersectSphere(const SphereTree* pTree, const Sphere& sphere, void** ppResults, int capacity);
int SphereTreeIntersectFrustum(const SphereTree* pTree, const Frustum& frustum, void** ppResults, int capacity);
