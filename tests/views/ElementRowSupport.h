#pragma once

#include "../toolkit/DragTestSupport.h"
#include "../toolkit/ItemRowSupport.h"

#include "dsp/ETork.h"
#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"
#include "views/MultiFXChainElemtGUI.h"

#include <memory>

/** What the editor is to an element's row: history, drag container and the context-editor
    manager with its one scene. */
struct RowEditor : DragWindow, ContextEditorManager::Source
{
    RowEditor() { manager.setCurrentScene (&scene); }
    ContextEditorManager* getContextEditorManager() override { return &manager; }
    ContextEditorManager manager;
    ContextEditorManagerScene scene { manager };
};

/** The clipper, made by its factory as the product makes it, named "clipper" and placed in
    a list of its own, with its row inside the editor at the given bounds. */
struct ElementRowStage
{
    explicit ElementRowStage (juce::Rectangle<int> bounds)
    {
        element->setName ("clipper");
        ok = element->moveTo (&list, -1, nullptr);
        view = element->createComponent();
        row = dynamic_cast<MultiFXChainElemtGUI*> (view.get());
        editor.addAndMakeVisible (*view);
        view->setBounds (bounds);
    }

    RowEditor editor;
    ETork::Factory factory;
    RowList list;
    MultiFXChainElement* element = factory.createTypedProduct (nullptr).release();
    bool ok = false;
    std::unique_ptr<juce::Component> view;
    MultiFXChainElemtGUI* row = nullptr;
};
