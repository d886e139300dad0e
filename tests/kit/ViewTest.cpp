// View: the sub-view list, layout on resize, and the scissor commands around clipped children.
#include "kit/View.h"

#include "KitTestFixture.h"

#include "engine/render/Renderer.h"

namespace {

// Counts its layouts so a test can see who ran them.
class CountingView : public View {
public:
    static CountingView* create() {
        auto* view = new CountingView();
        return engine::autoreleaseOrDelete(view, view->init());
    }
    void layoutSubviews() override {
        View::layoutSubviews();
        ++layouts;
    }
    int layouts = 0;
};

} // namespace

using ViewTest = KitTest;

TEST_F(ViewTest, StartsTransparentAtWindowSizeWithoutClipping) {
    View* view = View::create();
    EXPECT_EQ(view->getOpacity(), 0);
    EXPECT_EQ(view->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(view->getContentSize(), director()->getWinSize());
    EXPECT_FALSE(view->isClippingEnabled());
}

TEST_F(ViewTest, SubviewsKeepOrderAndRemovalOfStrangersChangesNothing) {
    View* parent = View::create();
    View* a = View::create();
    View* b = View::create();
    View* stranger = View::create();
    parent->addSubview(a);
    parent->addSubview(nullptr);
    parent->addSubview(b);
    ASSERT_EQ(parent->getSubviews(), (std::vector<View*>{a, b}));
    EXPECT_EQ(a->getParent(), parent);

    parent->removeSubview(stranger);
    parent->removeSubview(nullptr);
    EXPECT_EQ(parent->getSubviews(), (std::vector<View*>{a, b}));

    parent->removeSubview(a);
    EXPECT_EQ(parent->getSubviews(), (std::vector<View*>{b}));
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(ViewTest, SubviewLeavingAsChildLeavesTheList) {
    View* parent = View::create();
    View* a = View::create();
    View* b = View::create();
    parent->addSubview(a);
    parent->addSubview(b);
    a->removeFromParent();
    EXPECT_EQ(parent->getSubviews(), (std::vector<View*>{b}));
    parent->removeAllChildren();
    EXPECT_TRUE(parent->getSubviews().empty());
    parent->layoutSubviews();
}

TEST_F(ViewTest, SettingTheSizeLaysOutTheWholeTree) {
    CountingView* parent = CountingView::create();
    CountingView* child = CountingView::create();
    parent->addSubview(child);
    parent->layouts = child->layouts = 0;
    parent->setContentSize(engine::Size(100, 50));
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
}

TEST_F(ViewTest, ClippingPushesTheOwnRectangleAroundTheChildren) {
    engine::Scene* scene = stage();
    View* view = View::create();
    view->setContentSize(engine::Size(200, 120));
    view->setPosition(30, 40); // the rectangle starts at the origin whatever the position
    view->setOpacity(255);
    View* child = View::create();
    child->setContentSize(engine::Size(500, 500));
    child->setOpacity(255);
    view->addSubview(child);
    view->setClippingEnabled(true);
    scene->addChild(view);
    steps(1);

    const auto& commands = renderer()->getLastSubmission();
    auto push = std::find_if(commands.begin(), commands.end(), [](const engine::RenderCommand& c) {
        return c.type == engine::RenderCommand::Type::SCISSOR_PUSH;
    });
    ASSERT_NE(push, commands.end());
    EXPECT_EQ(push->rect, engine::Rect(0, 0, 200, 120));
    auto pop = std::find_if(push, commands.end(), [](const engine::RenderCommand& c) {
        return c.type == engine::RenderCommand::Type::SCISSOR_POP;
    });
    ASSERT_NE(pop, commands.end());
    // The view's own fill and its child's are both inside the clip.
    EXPECT_EQ(std::count_if(push, pop,
                            [](const engine::RenderCommand& c) {
                                return c.type == engine::RenderCommand::Type::FILLED_RECT;
                            }),
              2);

    view->setClippingEnabled(false);
    steps(1);
    const auto& unclipped = renderer()->getLastSubmission();
    EXPECT_TRUE(std::none_of(unclipped.begin(), unclipped.end(), [](const engine::RenderCommand& c) {
        return c.type == engine::RenderCommand::Type::SCISSOR_PUSH;
    }));
}
