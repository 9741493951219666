// An intrusive list of polymorphic objects, which link through their own next and previous pointers and take their
// memory from a counted allocator (so do the presentation's menu objects). The list owns its members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qs {

// A zero-filled block for an object; the bytes given out and not yet returned are counted.
void* lst_alloc_object(size_t size);
void lst_free_object(void* object, size_t size);
size_t lst_allocated_bytes();

class ListMember {
public:
    ListMember() = default;
    ListMember(const ListMember&) = delete;
    ListMember& operator=(const ListMember&) = delete;
    virtual ~ListMember() = default;

    static void* operator new(size_t size) { return lst_alloc_object(size); }
    static void operator delete(void* object, size_t size) { lst_free_object(object, size); }

private:
    template <typename T>
    friend class LinkedList;
    ListMember* next_ = nullptr;
    ListMember* prev_ = nullptr;
    const void* list_ = nullptr;
};

// T derives from ListMember.
template <typename T>
class LinkedList {
public:
    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    virtual ~LinkedList() { clear(); }

    uint32_t count() const { return count_; }
    T* head() const { return static_cast<T*>(head_); }
    T* tail() const { return static_cast<T*>(tail_); }
    static T* next(const T& member) { return static_cast<T*>(member.next_); }
    static T* prev(const T& member) { return static_cast<T*>(member.prev_); }

    T& append(std::unique_ptr<T> member) {
        ListMember* link = member.release();
        link->list_ = this;
        link->prev_ = tail_;
        link->next_ = nullptr;
        (tail_ ? tail_->next_ : head_) = link;
        tail_ = link;
        ++count_;
        return static_cast<T&>(*link);
    }

    // Unlinks a member of this list and hands it back; null for an object that is not one.
    std::unique_ptr<T> remove(T& member) {
        ListMember& link = member;
        if (link.list_ != this) return nullptr;
        (link.prev_ ? link.prev_->next_ : head_) = link.next_;
        (link.next_ ? link.next_->prev_ : tail_) = link.prev_;
        link.next_ = link.prev_ = nullptr;
        link.list_ = nullptr;
        --count_;
        return std::unique_ptr<T>(&member);
    }

    // Deletes every member.
    void clear() {
        while (head_) remove(*head());
    }

private:
    ListMember* head_ = nullptr;
    ListMember* tail_ = nullptr;
    uint32_t count_ = 0;
};

// Walks a list from its head. The member last returned may be removed before the next call.
template <typename T>
class ListIterator {
public:
    explicit ListIterator(const LinkedList<T>& list) : next_(list.head()) {}

    T* next() {
        T* current = next_;
        if (current) next_ = LinkedList<T>::next(*current);
        return current;
    }

private:
    T* next_;
};

}  // namespace qs
