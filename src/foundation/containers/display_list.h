// Display lists: the stage's display objects, and the members of a group object, in drawing order. Each element is
// stamped with an ObjectId from one process-wide counter when it joins a list, walks both ways, and is owned by the
// list that holds it. Elements derive from DisplayLink<T>; a group element answers members() with its own list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace qs {

enum class ObjectId : int32_t { none = 0 };

// The next id, post-incremented. Removing an element does not give its id back; past the largest i32 the counter
// starts again at 1, never giving 0 or a negative id.
ObjectId dl_new_id();
// The id the counter gives next, and setting it, for saving and restoring the presentation.
ObjectId dl_peek_next_id();
void dl_set_next_id(ObjectId next);

template <typename T>
class DisplayList;

template <typename T>
class DisplayLink {
public:
    ObjectId id() const { return id_; }
    // No members, unless T says otherwise.
    DisplayList<T>* members() { return nullptr; }

protected:
    DisplayLink() = default;
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;
    ~DisplayLink() = default;

private:
    friend class DisplayList<T>;
    ObjectId id_ = ObjectId::none;
    T* next_ = nullptr;
    T* prev_ = nullptr;
    const DisplayList<T>* list_ = nullptr;
};

template <typename T>
class DisplayList {
public:
    DisplayList() = default;
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;
    ~DisplayList() { clear(); }

    T* first() const { return first_; }
    T* last() const { return last_; }
    static T* next(const T& element) { return link(element).next_; }
    static T* prev(const T& element) { return link(element).prev_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool holds(const T& element) const { return link(element).list_ == this; }

    // Stamps a new id on the element and puts it before `before` (at the end for null, or for an element of
    // another list); the element.
    T& insert(std::unique_ptr<T> element, T* before) { return insert_as(std::move(element), before, dl_new_id()); }

    // As insert, but the element keeps the id it was saved with; for rebuilding a saved list, whose caller sets the
    // counter past every id it restores.
    T& insert_as(std::unique_ptr<T> element, T* before, ObjectId id) {
        if (before && !holds(*before)) before = nullptr;
        T* added = element.release();
        DisplayLink<T>& added_link = *added;
        added_link.id_ = id;
        added_link.list_ = this;
        added_link.next_ = before;
        added_link.prev_ = before ? link(*before).prev_ : last_;
        (added_link.prev_ ? link(*added_link.prev_).next_ : first_) = added;
        (before ? link(*before).prev_ : last_) = added;
        ++size_;
        return *added;
    }

    // Takes an element of this list out of it; null for one that is not.
    std::unique_ptr<T> remove(T& element) {
        DisplayLink<T>& removed = element;
        if (removed.list_ != this) return nullptr;
        (removed.prev_ ? link(*removed.prev_).next_ : first_) = removed.next_;
        (removed.next_ ? link(*removed.next_).prev_ : last_) = removed.prev_;
        removed.next_ = removed.prev_ = nullptr;
        removed.list_ = nullptr;
        --size_;
        return std::unique_ptr<T>(&element);
    }

    void clear() {
        while (last_) remove(*last_);
    }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        explicit Iterator(T* at = nullptr) : at_(at) {}
        T& operator*() const { return *at_; }
        T* operator->() const { return at_; }
        Iterator& operator++() {
            at_ = DisplayList::next(*at_);
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        T* at_;
    };
    Iterator begin() const { return Iterator{first_}; }
    Iterator end() const { return Iterator{}; }

private:
    static DisplayLink<T>& link(T& element) { return element; }
    static const DisplayLink<T>& link(const T& element) { return element; }

    T* first_ = nullptr;
    T* last_ = nullptr;
    size_t size_ = 0;
};

template <typename T>
void dl_free(DisplayList<T>& list) {
    list.clear();
}

template <typename T>
T* dl_first(const DisplayList<T>& list) {
    return list.first();
}
template <typename T>
T* dl_last(const DisplayList<T>& list) {
    return list.last();
}
template <typename T>
T* dl_next(const T& element) {
    return DisplayList<T>::next(element);
}
template <typename T>
T* dl_prev(const T& element) {
    return DisplayList<T>::prev(element);
}

template <typename T>
ObjectId dl_append(DisplayList<T>& list, std::unique_ptr<T> element) {
    return list.insert(std::move(element), nullptr).id();
}

template <typename T>
T* dl_find_id(const DisplayList<T>& list, ObjectId id) {
    for (T& element : list) {
        if (element.id() == id) return &element;
    }
    return nullptr;
}

// Puts the element before the one with that id, or at the end when there is none.
template <typename T>
ObjectId dl_insert_before(DisplayList<T>& list, ObjectId id, std::unique_ptr<T> element) {
    return list.insert(std::move(element), dl_find_id(list, id)).id();
}

template <typename T>
struct DeepFind {
    T* element = nullptr;
    T* parent = nullptr;  // the group whose members hold it; null at the top level
};

// Searches group members depth-first, each group's members before the elements after it. The walk keeps its own
// stack, so that groups nested however deep cannot exhaust the machine's.
template <typename T>
DeepFind<T> dl_find_id_deep(const DisplayList<T>& list, ObjectId id) {
    struct Resume {
        T* next;
        T* group;
    };
    std::vector<Resume> pending;
    T* at = list.first();
    T* group = nullptr;
    for (;;) {
        if (!at) {
            if (pending.empty()) return {};
            at = pending.back().next;
            group = pending.back().group;
            pending.pop_back();
            continue;
        }
        if (at->id() == id) return {at, group};
        DisplayList<T>* members = at->members();
        if (members && !members->empty()) {
            pending.push_back({dl_next(*at), group});
            group = at;
            at = members->first();
        } else {
            at = dl_next(*at);
        }
    }
}

}  // namespace qs
