// Doubly linked lists whose nodes come from the small-block allocator.
#pragma once

#include "core/XAlloc.h"
#include "core/XAssert.h"

#include <cstddef>
#include <new>
#include <utility>

// The element comes first, so a node pointer is also a pointer to its element.
template <typename T>
struct XListNode
{
    T mValue;
    XListNode* mpNext;
    XListNode* mpPrev;
};

template <typename T>
class XList
{
public:
    typedef XListNode<T> Node;

    XList() = default;
    // Lists of static lifetime die after the allocator, which has already taken their nodes back.
    ~XList()
    {
        if (!XAllocIsDisposed())
            RemoveAll();
    }
    XList(const XList&) = delete;
    XList& operator=(const XList&) = delete;

    bool IsEmpty() const { return mCount == 0; }
    int GetCount() const { return mCount; }

    T& GetHead() const
    {
        XASSERT(mpHead != NULL);
        return mpHead->mValue;
    }

    T& GetTail() const
    {
        XASSERT(mpTail != NULL);
        return mpTail->mValue;
    }

    Node* AddTail(const T& value) { return InsertBefore(nullptr, value); }
    Node* AddHead(const T& value) { return InsertBefore(mpHead, value); }

    // The new element is zeroed and default-constructed for the caller to fill.
    T& AddTail() { return AddBefore(nullptr); }
    T& AddHead() { return AddBefore(mpHead); }

    // A null node means at the tail.
    Node* InsertBefore(Node* pBefore, const T& value)
    {
        Node* pNode = NewNode();
        new (&pNode->mValue) T(value);
        LinkBefore(pNode, pBefore);
        return pNode;
    }

    // Callers test IsEmpty first; an empty list is asserted rather than read through null.
    T RemoveHead()
    {
        XASSERT(mpHead != NULL);
        return TakeOut(mpHead);
    }

    T RemoveTail()
    {
        XASSERT(mpTail != NULL);
        return TakeOut(mpTail);
    }

    // Returns the node that followed, null at the end.
    Node* RemoveAt(Node* pNode)
    {
        Node* pNext = pNode->mpNext;
        Unlink(pNode);
        DeleteNode(pNode);
        return pNext;
    }

    void RemoveAll()
    {
        Node* pNode = mpHead;
        while (pNode != nullptr)
        {
            Node* pNext = pNode->mpNext;
            DeleteNode(pNode);
            pNode = pNext;
        }
        mpHead = nullptr;
        mpTail = nullptr;
        mCount = 0;
    }

    Node* Find(const T& value) const
    {
        for (Node* pNode = mpHead; pNode != nullptr; pNode = pNode->mpNext)
        {
            if (pNode->mValue == value)
                return pNode;
        }
        return nullptr;
    }

    // Walk: iter := GetHeadIter(); while iter, element := GetNextIter(&iter). The iterator has moved
    // on when the element comes back, so that element (and only it) may be removed on the way.
    Node* GetHeadIter() const { return mpHead; }

    T& GetNextIter(Node** ppIter) const
    {
        Node*& iter = *ppIter;
        XASSERT(iter != NULL);
        Node* pNode = iter;
        iter = pNode->mpNext;
        return pNode->mValue;
    }

    // Cursor walk: a null cursor starts at the head; true while the cursor names a node.
    bool IterateNext(Node** pCursor) const
    {
        *pCursor = *pCursor == nullptr ? mpHead : (*pCursor)->mpNext;
        return *pCursor != nullptr;
    }

    Node* mpHead = nullptr;
    Node* mpTail = nullptr;
    int mCount = 0;

private:
    static Node* NewNode() { return (Node*)XAllocZero((int)sizeof(Node)); }

    T& AddBefore(Node* pBefore)
    {
        Node* pNode = NewNode();
        new (&pNode->mValue) T();
        LinkBefore(pNode, pBefore);
        return pNode->mValue;
    }

    static void DeleteNode(Node* pNode)
    {
        pNode->mValue.~T();
        XAllocFree(pNode, (int)sizeof(Node));
    }

    // A null pBefore links at the tail.
    void LinkBefore(Node* pNode, Node* pBefore)
    {
        Node* pPrev = pBefore != nullptr ? pBefore->mpPrev : mpTail;
        pNode->mpNext = pBefore;
        pNode->mpPrev = pPrev;
        (pPrev != nullptr ? pPrev->mpNext : mpHead) = pNode;
        (pBefore != nullptr ? pBefore->mpPrev : mpTail) = pNode;
        mCount++;
    }

    void Unlink(Node* pNode)
    {
        (pNode->mpPrev != nullptr ? pNode->mpPrev->mpNext : mpHead) = pNode->mpNext;
        (pNode->mpNext != nullptr ? pNode->mpNext->mpPrev : mpTail) = pNode->mpPrev;
        mCount--;
    }

    T TakeOut(Node* pNode)
    {
        Unlink(pNode);
        T value = std::move(pNode->mValue);
        DeleteNode(pNode);
        return value;
    }
};
