// gesto_rig_controller.h: what the horse, dragon, dinosaur and vehicle rigs share.
//
// Each rig is a component on the root of its object, over a skeleton under RootHip and one hidden
// "highlight_" part per body part. At creation the rig walks the skeleton for its joints (unless
// the template lists them), ties the highlight parts to the joints by name, bakes their pick
// colliders and remembers the default angles. The rig classes give the rules that differ (which
// names are ignored, where matching starts in a joint name, the pelvis and the mouth joint, the
// colour change) and add their own operations.
//
//   auto* rig = horse->component<GestoRigController>();
//   rig->SetSelectJoint(rig->GetJointIndexAtName("horse_Head"));
//   float groundOffset = rig->GetLowestParts();
//
// Every operation that applies a pose (records, copies, presets, the mirror, resets) ends with
// RefreshHighlightMesh, which bakes the colliders at unit scale so that the object's own scale
// applies once. Single-joint setters (a stirrup's position, say) leave the rebake to the caller,
// which records the edit and then rebakes once. Joint indices and records may come
// from outside (undo, storage): indices out of range are ignored and loops over a record stop at
// the shorter of record and rig.
#pragma once

#include "figures/gesto_highlight_controller.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <string>
#include <vector>

class GestoRigController : public plat::Component {
public:
    int uniqueID = 0;
    plat::Ref<plat::Node> RootHip;
    std::vector<plat::Vec3> listDefaultJointRot;
    std::vector<plat::Ref<GestoHighlightController>> HighlightArrys;
    plat::Vec3 defaultRootPosition{0.0f};
    plat::Ref<plat::SkinnedRenderer> bodyRenderer;
    plat::Ref<plat::SkinnedRenderer> bodyRendererBox;
    int curVisibleMode = 0;
    bool isPresetModel = false;
    int ParentFolderIndex = -1;
    int curSelectedJoint = -1;
    bool isVisible = true;

    // Creation: a preset copy is stripped; any other rig finds its joints, matches its highlight
    // parts, bakes their colliders and records the defaults.
    void onCreate() override;

    void FindAllChild(plat::Node& parent);
    void MatchHighlightAndJoint();
    virtual void ExportDefaultInfomation();
    void RefreshHighlightMesh();
    // The lowest world y of the pick colliders, which follow the body; 10000 without highlight parts.
    float GetLowestParts();

    virtual void SelectAll(bool _bToggle);
    virtual void SetSelectJoint(int _jointIndex);
    // Unhooks the object's drag gestures before the caller destroys it (defined with the drag script).
    void RemoveMe();
    std::string GetSelectedJointName() const;
    plat::Ref<plat::Node> GetSelectedJoint() const;
    plat::Ref<plat::Node> GetSelectedMirrorJoint() const;
    // The partner name of the selected joint; "" when it has none (rigs without a mirror).
    virtual std::string GetMirrorJointName() const { return {}; }
    void SetSelect(bool) {}

    plat::Ref<plat::Node> GetJointAtName(const std::string& _name) const;
    int GetJointIndex(const plat::Node* _target) const;
    int GetJointIndexAtName(const std::string& _name) const;
    plat::Ref<plat::Node> GetRoot() const { return RootHip; }
    virtual plat::Ref<plat::Node> GetPelvis() const = 0;
    virtual plat::Ref<plat::Node> GetMouseJoint() const { return {}; }
    virtual plat::Ref<plat::Node> GetSubJointAtName(const std::string&) const { return {}; }

    void ResetRootTransform();
    virtual void ResetPose();
    void ResetJoint(const plat::Node* _target);
    void ResetJointScale(plat::Node* _target);

    void ChangeVisibleMode(int _visibleMode);
    virtual int GetMaterialIndex() const = 0;
    virtual void ChangeMaterial(int _index) = 0;
    void SetVisible(bool _bOn);

protected:
    // The joint list that highlight parts, selection and lookups use.
    virtual std::vector<plat::Ref<plat::Node>>& poseJoints() = 0;
    const std::vector<plat::Ref<plat::Node>>& poseJoints() const {
        return const_cast<GestoRigController*>(this)->poseJoints();
    }
    // Whether creation walks the skeleton (the vehicle's lists come with its template).
    virtual bool walksSkeleton() const { return true; }
    virtual bool isIgnoreObject(const std::string& _name) const;
    // Where in a joint's name the comparison with a highlight key starts.
    virtual std::size_t highlightNameStart() const { return 0; }
    // Rig steps of creation after matching, and before the common stripping of a preset copy.
    virtual void afterMatching() {}
    virtual void DestroyRenderer() {}
    virtual void StripPresetCopy();
    void FindAllChildHighlight(plat::Node& parent);
    // A stored pose: joint angles, then (when asked) placement and pelvis, then the colour.
    void applyPose(const std::vector<plat::Vec3>& joints, bool usePosition, const plat::Vec3& position,
                   const plat::Vec3& scale, const plat::Vec3& rotation, const plat::Vec3& pelvis, int colour);
    // The reverse for a pose record: id, folder, joint angles, placement and pelvis.
    template <class Pose>
    void fillPose(Pose& out) const {
        out.uniqueID = uniqueID;
        out.groupParentID = ParentFolderIndex;
        out.SetJointsInfo(poseJoints());
        out.Position = node().worldPosition();
        out.Scale = node().localScale();
        out.Rotation = node().worldEuler();
        if (const plat::Node* pelvis = GetPelvis().get()) out.PelvisPos = pelvis->localPosition();
    }
    // Rebuilds the pick colliders, as every pose change must.
    void poseChanged() { RefreshHighlightMesh(); }

    plat::Node* JointAt(int index) const;
    plat::Node* firstJointContaining(const std::string& text) const;
    void activateBox();
    // Turns on the animation player of the object's root (horse, dragon, dinosaur).
    void enableAnimPlayer();
};

// Declares the persistent fields of a rig class: the shared ones above, then the class's own.
#define GESTO_RIG_FIELDS(Type, ...)                                                                        \
    PLAT_FIELDS(Type, uniqueID, RootHip, listDefaultJointRot, HighlightArrys, defaultRootPosition, \
                bodyRenderer, bodyRendererBox, curVisibleMode, isPresetModel, ParentFolderIndex, curSelectedJoint,  \
                isVisible, __VA_ARGS__)
