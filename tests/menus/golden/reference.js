pNormal.BackColor = 8355711
txtNormalCB.Text = 8355711
txtNormal.Text = #7F7F7F
pHighlighted.BackColor = 16711680
txtHighlighted.Text = #0000FF
txtHighlightedCB.Text = 16711680
pTextColor.BackColor = 16777215
txtTextColor.Text = #FFFFFF
txtTextColorCB.Text = 16777215
pTextHighlighted.BackColor = 0
txtTextHighlighted.Text = &000000
txtTextHighlightedCB.Text = 0
pDividers.BackColor = 12632256
txtDividers.Text = #C0C0C0
txtDividersCB.Text = 12632256
pDividers1.BackColor = 0
txtDividers1.Text = 
txtDividers1CB.Text = 0
chkDividers1Trasp.Value = 1
chkDividersTrasp.Value = 0
chkHighlightedTrasp.Value = 0
chkNormalTrasp.Value = 0

txtVoce1.Text = Home
txtVoce2.Text = Shop
txtVoce3.Text = Contacts
txtVoce4.Text = 
txtVoce5.Text = 
txtVoce6.Text = 
txtVoce7.Text = 
txtVoce8.Text = 

txtLink1.Text = index.htm
txtLink2.Text = 
txtLink3.Text = _4_Contacts.htm
txtLink4.Text = 
txtLink5.Text = 
txtLink6.Text = 
txtLink7.Text = 
txtLink8.Text = 
txtHeight.Text = 24

List2_0 = _4_Books.htm
List2_1 = _4_Music.htm
List2_2 = _4_\u0141ód\u017a.htm
lstSottoVoce2_0 = Books
lstSottoVoce2_1 = Music players
lstSottoVoce2_2 = \u0141ód\u017a maps

txtFontName.Text = Arial
txtFontSize.Text = 12
txtFontStile.Text = Bold

sPicLocal1 = C:\Vantomar_Folder\Vantomar\Shop\media\img\button.gif
sPicLocal2 = C:\Vantomar_Folder\Vantomar\Shop\media\img\button-on.gif
Check1.Value = 0
