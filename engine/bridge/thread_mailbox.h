#pragma once
// Messages handed from any thread to one reading thread without a lock:
// post() pushes onto an atomic list (release), takeAll() empties it in one
// exchange (acquire) and returns the messages oldest first. What a message
// carries is therefore fully visible to the reader.

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ThreadMailbox {
  public:
    ThreadMailbox() = default;
    ~ThreadMailbox() { clear(); }
    ThreadMailbox(const ThreadMailbox&) = delete;
    ThreadMailbox& operator=(const ThreadMailbox&) = delete;

    void post(T message) {
        Node* node = new Node{std::move(message), head_.load(std::memory_order_relaxed)};
        while (!head_.compare_exchange_weak(node->next, node, std::memory_order_release,
                                            std::memory_order_relaxed)) {
        }
    }

    std::vector<T> takeAll() {
        Node* node = head_.exchange(nullptr, std::memory_order_acquire);
        std::vector<T> messages;
        while (node) {
            messages.push_back(std::move(node->message));
            Node* next = node->next;
            delete node;
            node = next;
        }
        std::reverse(messages.begin(), messages.end());
        return messages;
    }

    bool empty() const { return head_.load(std::memory_order_acquire) == nullptr; }
    void clear() { takeAll(); }

  private:
    struct Node {
        T message;
        Node* next;
    };
    std::atomic<Node*> head_{nullptr};
};

}  // namespace engine
