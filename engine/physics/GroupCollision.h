#pragma once
// Private to the physics module: how a body meets a group of static colliders.
//
// The library's own way keeps a slot for every child of the group in each pair
// and walks them all, twice a step, to refresh and to prune, so a body pays for
// every tree of a pool's group to meet the two or three it touches (the figures
// are world_bench's). This one keeps only the children in
// touch, in the order of their places in the group, and does everything else as
// the library does, in the same order: the same children are tested and touched,
// their manifolds made and dropped in the same sequence, so a step comes out the
// same to the last bit.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

class GroupCollision final : public btActivatingCollisionAlgorithm {
 public:
  GroupCollision(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                 const btCollisionObjectWrapper* body1, bool swapped);
  ~GroupCollision() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override;

  // Makes this algorithm for a group and whatever meets it; anything else (a
  // body's own compound) goes to the library's function for the pair.
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    CreateFunc(btCollisionAlgorithmCreateFunc* fallback, bool swapped) : fallback(fallback) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    btCollisionAlgorithmCreateFunc* fallback;
  };

  // Puts the functions above in place of the library's for every pair of a
  // compound and another shape (a compound with a compound stays the library's).
  struct Registration {
    Registration(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    std::vector<std::unique_ptr<CreateFunc>> funcs;
  };

 private:
  struct Touch {
    int child;
    btCollisionAlgorithm* algorithm;
  };
  struct LeafCallback;

  void DropAll();
  void Drop(int at);

  bool swapped_;
  btPersistentManifold* sharedManifold_;
  int revision_;
  btAlignedObjectArray<Touch> touching_;  // by child index, ascending
  btNodeStack stack_;
  btManifoldArray manifolds_;
};

}  // namespace engine
