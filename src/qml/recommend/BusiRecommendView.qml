import QtQuick
import Brisa

// The business recommendation screen: the customer's number and the business's name and
// description in a scrolling form.
RecommendForm {
    id: form

    FormCaption {
        frame: form.frames.phoneLabel
        text: "客户手机号码"
        labelFor: phoneTextField
    }

    RecommendNumberField {
        id: phoneTextField
        objectName: "phoneTextField"
        fieldState: (form.controller as BusiRecommendViewController).phoneTextField
        frame: form.frames.phoneTextField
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
        text: form.controller.busiDescTextView
    }
}
