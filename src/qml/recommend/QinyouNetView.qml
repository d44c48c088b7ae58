import QtQuick
import Brisa

// The family-network recommendation screen: the main and sub numbers and the business's name
// and description in a scrolling form.
RecommendForm {
    id: form

    FormCaption {
        frame: form.frames.mainPhoneLabel
        text: "主号码"
        labelFor: mainPhoneTextField
    }

    RecommendNumberField {
        id: mainPhoneTextField
        objectName: "mainPhoneTextField"
        fieldState: (form.controller as QinyouNetViewController).mainPhoneTextField
        frame: form.frames.mainPhoneTextField
    }

    FormCaption {
        frame: form.frames.subPhoneLabel
        text: "子号码"
        labelFor: subPhoneTextField
    }

    RecommendNumberField {
        id: subPhoneTextField
        objectName: "subPhoneTextField"
        fieldState: (form.controller as QinyouNetViewController).subPhoneTextField
        frame: form.frames.subPhoneTextField
    }

    FormCaption {
        frame: form.frames.busiNameLabel
        text: "业务名称"
        labelFor: busiNameTextview
    }

    ReadOnlyTextBox {
        id: busiNameTextview
        objectName: "busiNameTextview"
        frame: form.frames.busiNameTextview
        horizontalInset: 8
        text: form.controller.busiNameTextview
    }

    FormCaption {
        frame: form.frames.busiDescLabel
        text: "业务简介"
        labelFor: busiDescTextView
    }

    ReadOnlyTextBox {
        id: busiDescTextView
        objectName: "busiDescTextView"
        frame: form.frames.busiDescTextView
        horizontalInset: 8
        // The box is only 10 higher than its text.
        topInset: 5
        text: form.controller.busiDescTextView
    }
}
