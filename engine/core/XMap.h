// Chained hash maps with a power-of-two bucket table set once; nodes come from the small-block allocator.
#pragma once

#include "core/XAlloc.h"
#include "core/XAssert.h"
#include "core/XCrc.h"
#include "core/XString.h"
#include "math/Scalar.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// Integer keys: every bit of the key reaches the low bits the bucket mask keeps, so runs of keys,
// keys that step by powers of two and keys that differ only in their high bits all spread out.
inline uint32_t XIntHash(int key)
{
    uint32_t h = (uint32_t)key;
    h ^= h >> 16;
    h *= 0x9E3779B1u;
    return h ^ (h >> 16);
}

// Hash and equality by key type; a key type without a rule here cannot key a map. Where hashing
// costs more than comparing, the node keeps the hash (STORES_HASH): chains compare it before the
// key, and walks find a node's bucket without hashing again.
template <typename K>
struct XMapKeyTraits;

template <typename K>
    requires(std::is_integral_v<K> || std::is_enum_v<K>)
struct XMapKeyTraits<K>
{
    static_assert(sizeof(K) <= sizeof(int), "integer keys hash as int");
    static constexpr bool STORES_HASH = false;
    static uint32_t Hash(K key) { return XIntHash((int)key); }
    static bool Equal(K a, K b) { return a == b; }
};

// Case-insensitive hash but exact comparison: keys that differ only in case share a bucket and stay
// two entries.
template <>
struct XMapKeyTraits<XString>
{
    static constexpr bool STORES_HASH = true;
    static uint32_t Hash(const XString& key) { return XStringHash(key); }
    static bool Equal(const XString& a, const XString& b) { return strcmp(a.CStr(), b.CStr()) == 0; }
};

// Plain records hash and compare by their bytes, so a record with padding (bytes of no defined
// value) cannot be a key.
template <typename K>
    requires(std::is_class_v<K> && std::is_trivially_copyable_v<K> && std::has_unique_object_representations_v<K>)
struct XMapKeyTraits<K>
{
    static constexpr bool STORES_HASH = true;
    static uint32_t Hash(const K& key) { return memcrc32(&key, (int)sizeof(K), 0); }
    static bool Equal(const K& a, const K& b) { return memcmp(&a, &b, sizeof(K)) == 0; }
};

struct XMapNoHash
{
};

template <typename K, typename V>
struct XMapNode
{
    K mKey;
    V mValue;
    XMapNode* mpNext;
    // The key's hash where its traits keep one; takes no room otherwise.
    [[no_unique_address]] std::conditional_t<XMapKeyTraits<K>::STORES_HASH, uint32_t, XMapNoHash> mHash;
};

template <typename K, typename V>
class XMap
{
public:
    typedef XMapNode<K, V> Node;
    typedef XMapKeyTraits<K> Key;

    XMap() = default;
    ~XMap() { Dispose(); }
    XMap(const XMap&) = delete;
    XMap& operator=(const XMap&) = delete;

    // Rounded up to a power of two; once per map.
    void SetNumBuckets(int bucketCount)
    {
        XASSERT(bucketCount > 0);
        XASSERT(mNodeBuckets == NULL);
        int count = CeilingPowerOf2(bucketCount);
        mNodeBuckets = (Node**)XAllocZero(count * (int)sizeof(Node*));
        mBucketMask = count - 1;
    }

    int GetCount() const { return mCount; }
    int GetBucketIndex(const K& key) const { return BucketOf(Key::Hash(key)); }

    V* Find(const K& key) const
    {
        if (mNodeBuckets == nullptr)
            return nullptr;
        uint32_t hash = Key::Hash(key);
        Node* pNode = FindInBucket(BucketOf(hash), key, hash);
        return pNode != nullptr ? &pNode->mValue : nullptr;
    }

    // A new key goes to the front of its bucket's chain.
    void Set(const K& key, const V& value)
    {
        XASSERT(mNodeBuckets != NULL);
        uint32_t hash = Key::Hash(key);
        int bucket = BucketOf(hash);
        Node* pFound = FindInBucket(bucket, key, hash);
        if (pFound != nullptr)
        {
            pFound->mValue = value;
            return;
        }
        Node** ppBucket = &mNodeBuckets[bucket];
        Node* pNode = (Node*)XAlloc((int)sizeof(Node));
        new (&pNode->mKey) K(key);
        new (&pNode->mValue) V(value);
        if constexpr (Key::STORES_HASH)
            pNode->mHash = hash;
        pNode->mpNext = *ppBucket;
        *ppBucket = pNode;
        mCount++;
    }

    void RemoveAt(const K& key)
    {
        XASSERT(mNodeBuckets != NULL);
        uint32_t hash = Key::Hash(key);
        for (Node** ppLink = &mNodeBuckets[BucketOf(hash)]; *ppLink != nullptr; ppLink = &(*ppLink)->mpNext)
        {
            Node* pNode = *ppLink;
            if (Matches(pNode, key, hash))
            {
                *ppLink = pNode->mpNext;
                DeleteNode(pNode);
                mCount--;
                return;
            }
        }
        XASSERTFAIL("key not in the map");
    }

    // Walk: iter := GetFirst(); while iter, node := GetNext(&iter). Buckets in ascending order, each
    // chain newest first; the node just returned may be removed by its key.
    Node* GetFirst() const { return mNodeBuckets != nullptr ? FirstFromBucket(0) : nullptr; }

    Node* GetNext(Node** ppIter) const
    {
        Node* pNode = *ppIter;
        XASSERT(pNode != NULL);
        *ppIter = pNode->mpNext != nullptr ? pNode->mpNext : FirstFromBucket(BucketOf(NodeHash(pNode)) + 1);
        return pNode;
    }

    // The table stays.
    void RemoveAll()
    {
        for (int i = 0; mNodeBuckets != nullptr && i <= mBucketMask; i++)
        {
            Node* pNode = mNodeBuckets[i];
            while (pNode != nullptr)
            {
                Node* pNext = pNode->mpNext;
                DeleteNode(pNode);
                pNode = pNext;
            }
            mNodeBuckets[i] = nullptr;
        }
        mCount = 0;
    }

    // Maps of static lifetime die after the allocator, which has already taken their nodes back.
    void Dispose()
    {
        if (mNodeBuckets != nullptr && !XAllocIsDisposed())
        {
            RemoveAll();
            XAllocFree(mNodeBuckets, (mBucketMask + 1) * (int)sizeof(Node*));
        }
        mNodeBuckets = nullptr;
        mBucketMask = 0;
        mCount = 0;
    }

    Node** mNodeBuckets = nullptr;
    int mBucketMask = 0;   // bucket count - 1
    int mCount = 0;

private:
    int BucketOf(uint32_t hash) const { return (int)(hash & (uint32_t)mBucketMask); }

    static uint32_t NodeHash(const Node* pNode)
    {
        if constexpr (Key::STORES_HASH)
            return pNode->mHash;
        else
            return Key::Hash(pNode->mKey);
    }

    static bool Matches(const Node* pNode, const K& key, uint32_t hash)
    {
        if constexpr (Key::STORES_HASH)
        {
            if (pNode->mHash != hash)
                return false;
        }
        return Key::Equal(pNode->mKey, key);
    }

    Node* FindInBucket(int bucket, const K& key, uint32_t hash) const
    {
        for (Node* pNode = mNodeBuckets[bucket]; pNode != nullptr; pNode = pNode->mpNext)
        {
            if (Matches(pNode, key, hash))
                return pNode;
        }
        return nullptr;
    }

    Node* FirstFromBucket(int bucket) const
    {
        for (; bucket <= mBucketMask; bucket++)
        {
            if (mNodeBuckets[bucket] != nullptr)
                return mNodeBuckets[bucket];
        }
        return nullptr;
    }

    static void DeleteNode(Node* pNode)
    {
        pNode->mKey.~K();
        pNode->mValue.~V();
        XAllocFree(pNode, (int)sizeof(Node));
    }
};
