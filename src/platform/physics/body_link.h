#pragma once
// The tie between a physics component and the world's record of its Bullet body. Copying a
// component (a template copy) never copies the tie: the copy gets a body of its own when it
// comes alive.

namespace tt::detail {

struct Body;

struct BodyLink {
  Body* body = nullptr;
  int child = -1;  // this collider's index among the body's shapes (colliders only)
  bool pending = false;  // waiting in the world's queue for its body

  BodyLink() = default;
  BodyLink(const BodyLink&) {}
  BodyLink& operator=(const BodyLink&) { return *this; }
};

}  // namespace tt::detail
