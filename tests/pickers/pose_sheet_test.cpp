// The pose library on two body families: every pose pack, starting and shoulder preset applied to a
// standard and a short figure through the manager, drawn into one contact sheet per family
// (pose_sheet_male.png, pose_sheet_shorty.png), with checks that catch the gross faults: a pose
// that floats or sinks, and a hand, elbow, knee or foot deep inside the trunk.
#include "../editor/editor_fixture.h"

#include "figures/renewal_gesto_preset_controller.h"
#include "platform/physics.h"
#include "platform/testing/pictures.h"

#include <cmath>

using namespace plat;

namespace {

// Puts each preset of the library on a freshly loaded figure, measures the result from joint
// positions and photographs it into one cell of a sheet. A flat list of presets drives the loop,
// and the place in that list decides the cell. Every round starts from a new project, so no pose
// builds on the one before. Failed measurements do not stop the loop, so the finished sheet still
// shows the faulty poses.
constexpr int kCell = 120;
constexpr int kColumns = 12;

// The preset pointer is borrowed from a node the manager's groups hold, so an entry must not
// outlive them. It is checked for null before use, and the name serves the failure messages.
struct Entry {
    std::string name;
    const RenewalGestoPresetController* preset;
    bool shoulder;
};

class PoseSheetTest : public EditorTest {
protected:
    PoseSheetTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    static std::vector<Entry> library(const gestoMainManager& m) {
        std::vector<Entry> out;
        const auto add = [&](const std::vector<Ref<gestoBodyPresetGorupController>>& groups, bool shoulder, std::size_t limit) {
            for (std::size_t g = 0; g < groups.size() && g < limit; ++g) {
                for (const Ref<Node>& n : groups[g]->myChildrenPose)
                    out.push_back({groups[g]->categoryName + "/" + n->name(), n->component<RenewalGestoPresetController>(), shoulder});
            }
        };
        add(m.BodyPresetCategory, false, m.BodyPresetCategory.size());
        add(m.StartPoseCategory, false, m.StartPoseCategory.size());
        // The limit of 1 takes only the first shoulder group; the other two lists pass their own
        // size and are taken whole.
        add(m.ShoulderPresetCategory, true, 1);
        return out;
    }

    // The first box is taken as it is and later ones widen it, so the world origin is never drawn
    // in by accident. A figure without hit shapes gives no value.
    static std::optional<Aabb> posedBounds(Node& root) {
        std::optional<Aabb> bounds;
        for (HitShape* shape : root.componentsInSubtree<HitShape>(Include::All)) {
            const Aabb b = shape->worldBounds();
            bounds = bounds ? Aabb{glm::min(bounds->min, b.min), glm::max(bounds->max, b.max)} : b;
        }
        return bounds;
    }

    // The distance from p to the trunk's axis (hips to neck).
    static float fromTrunk(const gestoModelController& f, const Vec3& p) {
        const Vec3 a = f.GetJointAtName("Rot_Hips")->worldPosition();
        const Vec3 b = f.GetJointAtName("Rot_Neck")->worldPosition();
        // The clamp keeps the nearest point between hips (0) and neck (1), so a hand above the
        // head is measured to the neck. With hips at height 1, neck at 1.5 and a point 0.2 aside
        // at 1.25, t is 0.5 and the distance 0.2. Hips and neck must not coincide, or this divides
        // by zero.
        const float t = std::clamp(dot(p - a, b - a) / dot(b - a, b - a), 0.0f, 1.0f);
        return length(p - (a + (b - a) * t));
    }

    void sheet(int type, const std::string& file) {
        gestoMainManager& m = *gestoMainManager::instance.get();
        const std::vector<Entry> poses = library(m);
        // Rounds up, so 24 poses take 2 rows and 25 take 3.
        const int rows = (static_cast<int>(poses.size()) + kColumns - 1) / kColumns;
        Image out(kColumns * kCell, rows * kCell, PixelFormat::Rgb24);
        if (Node* floor = m.floorObject.get()) floor->setActive(false);
        ui::setCameraEnabled(false);
        for (std::size_t i = 0; i < poses.size(); ++i) {
            m.onProcessNewProject();
            Ref<Node> made = m.LoadNewModel(type, false, 0, 0, 1);
            ASSERT_TRUE(made);
            gestoModelController& f = *made->component<gestoModelController>();
            m.DeselectAllObjects();
            ASSERT_NE(poses[i].preset, nullptr) << poses[i].name;
            if (poses[i].shoulder) {
                f.CopyModelShoulderPreset(*poses[i].preset, 0);
                f.CopyModelShoulderPreset(*poses[i].preset, 1);
            } else {
                f.CopyModelPreset(*poses[i].preset, false, true);
                // Grounding comes after the copy because the lowest part depends on the pose. The
                // check then fails for floating and sinking alike.
                gestoMainManager::GroundPresetPose(f, *poses[i].preset);
                EXPECT_NEAR(f.GetLowestParts(), poses[i].preset->myPosition.y, 0.02f) << poses[i].name << " on the floor";
            }
            f.RefreshHighlightMesh();
            // The neck is measured in the finished pose, so a lying or crouching tall figure also
            // gets the smaller limit, 0.049 instead of 0.07.
            const float scale = f.GetJointAtName("Rot_Neck")->worldPosition().y > 1.0f ? 1.0f : 0.7f;
            for (const char* limb : {"Rot_LeftHand", "Rot_RightHand", "Rot_LeftForeArm", "Rot_RightForeArm", "Rot_LeftLeg",
                                     "Rot_RightLeg", "Rot_LeftFoot", "Rot_RightFoot"}) {
                EXPECT_GT(fromTrunk(f, f.GetJointAtName(limb)->worldPosition()), 0.07f * scale)
                    << poses[i].name << ": " << limb << " inside the trunk";
            }
            harness.frame();
            Camera* camera = render::mainCamera();
            const std::optional<Aabb> bounds = posedBounds(*made.get());
            ASSERT_TRUE(bounds && camera);
            const float radius = glm::length(bounds->extents());
            camera->setVerticalFov(30.0f);
            // Half of the 30 degree view is 15, so a sphere of this radius just fits the height at
            // radius / sin(15), about 3.86 times the radius.
            camera->node().setWorldPosition(bounds->center() + glm::normalize(Vec3(0.45f, 0.3f, 1.0f)) * (radius / std::sin(glm::radians(15.0f))));
            camera->node().lookAt(bounds->center());
            const Image shot = plat::testing::drawFrame(harness);
            // The centre square of the frame into the sheet's cell.
            const int side = shot.height();
            const int x0 = (shot.width() - side) / 2;
            const int cx = static_cast<int>(i % kColumns) * kCell;
            // Rows are filled from the highest y downwards: in a sheet of 3 rows, 360 high, pose 0
            // starts at y 240 and pose 13 at x 120, y 120.
            const int cy = out.height() - (static_cast<int>(i / kColumns) + 1) * kCell;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) out.setPixel(cx + x, cy + y, shot.pixel(x0 + x * side / kCell, y * side / kCell));
        }
        ui::setCameraEnabled(true);
        plat::testing::keepArtifact(out, file);
    }
};

TEST_F(PoseSheetTest, EveryPoseOnTwoBodyFamilies) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    open();
    sheet(0, "pose_sheet_male.png");
    sheet(2, "pose_sheet_shorty.png");
}

}  // namespace
